// A loopback port whose connection attempts never complete: a listener with a full
// backlog that nobody accepts from, so the kernel drops further connection requests.
#pragma once

namespace test {

class StalledListener {
public:
    StalledListener();
    ~StalledListener();
    StalledListener(const StalledListener&) = delete;
    StalledListener& operator=(const StalledListener&) = delete;

    bool ok() const { return ok_; }  // false when a new attempt still got through
    int port() const { return port_; }

private:
    int listener_ = -1;
    int fillers_[8];
    int fillerCount_ = 0;
    int port_ = 0;
    bool ok_ = false;
};

}  // namespace test
