#pragma once

// The threshold and the interval are signed integers of any length that the user types;
// 128 bits keep every sum of pieces of up to 30 digits exact.
namespace quilmere::text {

__extension__ typedef __int128 WideInt;

}  // namespace quilmere::text
