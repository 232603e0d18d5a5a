// A file-size limit on the whole process for as long as this object lives: a write beyond
// `bytes` fails with EFBIG instead of ending the process, as a write to a full disk fails.
// That is how a test cuts a save off part-way.
//
// Plain POSIX, no Qt.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ok_ = ::getrlimit(RLIMIT_FSIZE, &before_) == 0 &&
              ::sigaction(SIGXFSZ, &ignore, &previous_) == 0;
        rlimit small = before_;
        small.rlim_cur = bytes;
        ok_ = ok_ && ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        ::sigaction(SIGXFSZ, &previous_, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool ok() const { return ok_; }  // false when the limit could not be set

private:
    rlimit before_{};
    struct sigaction previous_ {};
    bool ok_ = false;
};

}  // namespace test
