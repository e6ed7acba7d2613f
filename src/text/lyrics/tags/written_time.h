#pragma once

#include <string>

#include "text/lyrics/tags/tag_form.h"

namespace quilmere::text {

// A time as a tag of `form` writes it, without the brackets, for the user to read: "mm:ss:SS" in
// the standard form (centiseconds, the rest cut off; below 100 minutes), "mm:ss.xx" in the LRC
// form, with a third fraction digit only where the milliseconds need it.
std::u16string written_time(Milliseconds time, TagForm form);

}  // namespace quilmere::text
