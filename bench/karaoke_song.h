#pragma once

// A song for the karaoke screen's benchmark and screenshot: a page of four lines with readings
// (one of them with tags of its own) that counts down from 0.50 s, then a page of one line.

#include <string_view>

namespace quilmere::bench {

inline constexpr std::string_view KARAOKE_SONG =
    "[00:03:50]夜[00:04:00]空[00:04:50]に[00:04:80]光[00:05:20]る[00:05:60]星[00:06:20]を[00:06:60]"
    "\n"
    "[00:06:80]数[00:07:20]え[00:07:50]て[00:07:80]君[00:08:30]を[00:08:60]待[00:09:00]つ[00:09:60]"
    "\n"
    "[00:09:80]遠[00:10:20]い[00:10:50]街[00:11:00]の[00:11:30]灯[00:11:80]り[00:12:20]\n"
    "[00:12:40]静[00:12:90]か[00:13:20]に[00:13:50]揺[00:14:00]れ[00:14:40]る[00:14:90]\n"
    "\n"
    "[00:15:50]明[00:16:00]日[00:16:40]も[00:16:80]ま[00:17:00]た[00:17:30]こ[00:17:60]こ[00:17:90]"
    "で[00:18:40]\n"
    "@Ruby1=夜空,よ[00:00:30]ぞ[00:00:60]ら\n"
    "@Ruby2=光,ひか\n"
    "@Ruby3=星,ほし\n"
    "@Ruby4=数,かぞ\n"
    "@Ruby5=君,きみ\n"
    "@Ruby6=待,ま\n"
    "@Ruby7=遠,とお\n"
    "@Ruby8=街,まち\n"
    "@Ruby9=灯,あか\n"
    "@Ruby10=静,しず\n"
    "@Ruby11=揺,ゆ\n"
    "@Ruby12=明日,あした\n";

// Mid-wipe on the first page: its first line sung, 君 of the second being sung.
inline constexpr long long KARAOKE_MID_WIPE = 8000;
// The first page's countdown with its three dots.
inline constexpr long long KARAOKE_COUNTDOWN = 1000;

}  // namespace quilmere::bench
