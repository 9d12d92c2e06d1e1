#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kelvara::test {

// Tests run as root, whose rights read and write past any file's mode. For as long as this
// lives, the calling thread (the program's own, where loads and saves run) gives up those rights,
// so that a file of mode 000 cannot be read and a folder of mode 0555 cannot be written, as for a
// pilot's own account; other threads keep theirs. Without such rights to begin with, it changes
// nothing.
class WithoutRootFileRights {
public:
  WithoutRootFileRights() {
    if (::syscall(SYS_capget, &header_, saved_) != 0)
      return;
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    dropped_ = ::syscall(SYS_capset, &header_, reduced) == 0;
  }
  ~WithoutRootFileRights() {
    if (dropped_)
      ::syscall(SYS_capset, &header_, saved_);
  }
  WithoutRootFileRights(const WithoutRootFileRights &) = delete;
  WithoutRootFileRights &operator=(const WithoutRootFileRights &) = delete;

private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2] = {};
  bool dropped_ = false;
};

} // namespace kelvara::test
