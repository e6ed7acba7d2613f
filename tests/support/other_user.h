#pragma once

#include <unistd.h>

// The tests may run as root, whom permission bits do not stop. For as long as this lives a
// root process acts as the unprivileged user "nobody" (effective ids only, so root comes
// back); any other user is left as it is.
class AsOtherUser {
  public:
    static constexpr uid_t NOBODY = 65534;
    AsOtherUser() {
        active_ = ::geteuid() == 0 && ::setegid(NOBODY) == 0 && ::seteuid(NOBODY) == 0;
    }
    ~AsOtherUser() {
        if (active_) {
            static_cast<void>(::seteuid(0));
            static_cast<void>(::setegid(0));
        }
    }
    AsOtherUser(const AsOtherUser&) = delete;
    AsOtherUser& operator=(const AsOtherUser&) = delete;
    // Whether permission bits now stop the process.
    static bool permissions_apply() { return ::geteuid() != 0; }

  private:
    bool active_ = false;
};
