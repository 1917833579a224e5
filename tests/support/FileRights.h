#pragma once

// While a FileRightsHold lives, the calling thread is held to the files'
// rights even as the superuser (who otherwise reads and writes every file):
// the two capabilities that override them are taken out of its effective
// set, and put back when it ends. For tests of a file the user may not read.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class FileRightsHold {
public:
    FileRightsHold() {
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_changed = ::syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~FileRightsHold() {
        if (m_changed)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    FileRightsHold(const FileRightsHold&) = delete;
    FileRightsHold& operator=(const FileRightsHold&) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] = {};
    bool m_changed = false;
};
