#pragma once
// A full disk for the tests: while one of these lives, writes past the size given fail as
// they would on a full disk (EFBIG instead of the signal), whoever runs the tests, root too.
#include <csignal>

#include <sys/resource.h>

namespace cavora::test {

class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        struct rlimit small = old_;
        small.rlim_cur = bytes;
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    struct rlimit old_{};
    void (*previous_)(int) = nullptr;
};

}  // namespace cavora::test
