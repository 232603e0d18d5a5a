// A line of sensors publishing to one broker, on this machine: N simulators, N velmora-cli
// publish (QoS 1), one mosquitto and one subscriber counting, for each N asked
// (default 1 10 50 100). Per N: frames per second per sensor, CPU per frame of a publisher,
// the broker's CPU, the latency from a frame's time to its receipt (p50, p99) and the frames
// lost (published, never received).
//
//   build/bench/plant/plant_scale [--seconds S] [N ...]
#include <fcntl.h>
#include <mosquitto.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/broker_process.h"
#include "support/child_process.h"
#include "support/sim_process.h"

namespace {

// The wall clock, not a steady one: isoMs also counts from 1970, so subtracting the two gives a
// latency.
int64_t nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// user + system CPU of a process so far, seconds.
double cpuSeconds(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The command name stands in parentheses as field 2 and may itself hold spaces or parentheses,
    // so only the last ')' marks its end. Two characters further on, field 3 begins.
    const size_t close = s.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream in(s.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    // Counted as in proc(5), where field 3 is the first after the name; 14 and 15 are user and
    // system time in clock ticks. With 100 ticks a second, 250 ticks come out as 2.5 s.
    for (int i = 3; i <= 15 && in >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// "2026-12-20T00:05:26.872Z" as milliseconds since 1970.
int64_t isoMs(const char* t) {
    tm u{};
    int ms = 0;
    if (std::sscanf(t, "%4d-%2d-%2dT%2d:%2d:%2d.%3dZ", &u.tm_year, &u.tm_mon, &u.tm_mday,
                    &u.tm_hour, &u.tm_min, &u.tm_sec, &ms) != 7)
        return 0;
    // A tm counts years from 1900 and months from 0, so 2026-12 becomes 126 and 11.
    u.tm_year -= 1900;
    u.tm_mon -= 1;
    // timegm takes the fields as UTC; mktime would shift the result by the local time zone.
    return int64_t(timegm(&u)) * 1000 + ms;
}

// The subscriber counting: per sensor the seqs seen, the states on status, and the latency
// of every frame while measuring.
class Counter {
public:
    // Both callbacks are set before the loop starts, because from then on the library's own thread
    // calls them. Subscribing inside the connect callback repeats it after a reconnect, which a
    // clean session needs since the broker forgets the subscription.
    explicit Counter(int port) {
        mosq_ = mosquitto_new(nullptr, true, this);
        mosquitto_connect_callback_set(mosq_, [](mosquitto* m, void*, int rc) {
            if (rc == 0) mosquitto_subscribe(m, nullptr, "velmora/#", 1);
        });
        mosquitto_message_callback_set(mosq_, onMessage);
        mosquitto_connect_async(mosq_, "127.0.0.1", port, 30);
        mosquitto_loop_start(mosq_);
    }
    // The order matters: the disconnect lets the network thread finish, loop_stop joins it, and
    // only then is the client freed, so no callback runs on a destroyed Counter.
    ~Counter() {
        mosquitto_disconnect(mosq_);
        mosquitto_loop_stop(mosq_, false);
        mosquitto_destroy(mosq_);
    }
    // Waits at most `ms` until `n` sensors say `state` on status.
    bool waitStates(const char* state, size_t n, int ms) {
        // The wait releases the lock while it sleeps, so onMessage can update the states; each
        // status message wakes it to count again. A sensor that has sent no status yet has an
        // empty state and matches neither word.
        std::unique_lock<std::mutex> lock(m_);
        return changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] {
            size_t k = 0;
            for (auto& [name, s] : sensors_) k += s.state == state;
            return k >= n;
        });
    }
    // Switching on discards the latencies of an earlier window; switching off keeps them for
    // latencies() to read.
    void measure(bool on) {
        std::lock_guard<std::mutex> lock(m_);
        measuring_ = on;
        if (on) latencies_.clear();
    }
    long long frames() {
        std::lock_guard<std::mutex> lock(m_);
        long long n = 0;
        for (auto& [name, s] : sensors_) n += s.distinct;
        return n;
    }
    // In the map's name order, so two results match position by position as long as no new sensor
    // appeared in between.
    std::vector<long long> framesPerSensor() {
        std::lock_guard<std::mutex> lock(m_);
        std::vector<long long> v;
        for (auto& [name, s] : sensors_) v.push_back(s.distinct);
        return v;
    }
    long long distinct(const std::string& name) {
        std::lock_guard<std::mutex> lock(m_);
        // A name never heard from gets an empty entry here and yields 0.
        return sensors_[name].distinct;
    }
    std::vector<int64_t> latencies() {
        std::lock_guard<std::mutex> lock(m_);
        return latencies_;
    }

private:
    // At QoS 1 a message may be delivered more than once; `seen`, indexed by seq, keeps a repeat
    // from raising `distinct`.
    struct Sensor {
        std::vector<bool> seen;
        long long distinct = 0;
        std::string state;
    };
    static void onMessage(mosquitto*, void* self, const mosquitto_message* m) {
        // Taken before the parsing and the lock, so that neither adds to the latency.
        const int64_t now = nowMs();
        auto* c = static_cast<Counter*>(self);
        const std::string topic = m->topic;
        const size_t slash = topic.rfind('/');
        // For "velmora/s3/frame" the last slash is at 10, so this takes 2 characters from 8: "s3".
        const std::string name = topic.substr(8, slash - 8);  // after "velmora/"
        const std::string leaf = topic.substr(slash + 1);
        // The payload has an explicit length and need not end in a null; the copy gives sscanf a
        // terminated string.
        const std::string payload(static_cast<const char*>(m->payload), size_t(m->payloadlen));
        std::lock_guard<std::mutex> lock(c->m_);
        Sensor& s = c->sensors_[name];
        if (leaf == "frame") {
            unsigned long long seq = 0;
            char time[32] = {};
            if (std::sscanf(payload.c_str(), "{\"seq\":%llu,\"time\":\"%24[^\"]", &seq, time) != 2)
                return;
            // Grows past what is needed, so that consecutive seqs resize only once in 1024 frames:
            // seq 0 makes room for 0 to 1023, and seq 1024 for up to 2047.
            if (s.seen.size() <= seq) s.seen.resize(seq + 1024);
            if (!s.seen[seq]) {
                s.seen[seq] = true;
                ++s.distinct;
            }
            if (c->measuring_) c->latencies_.push_back(now - isoMs(time));
        } else if (leaf == "status") {
            s.state = payload.find("\"online\"") != std::string::npos ? "online" : "offline";
            c->changed_.notify_all();
        }
    }

    mosquitto* mosq_;
    // Guards sensors_, measuring_ and latencies_, which the library's thread writes while the main
    // thread reads them.
    std::mutex m_;
    std::condition_variable changed_;
    std::map<std::string, Sensor> sensors_;
    bool measuring_ = false;
    std::vector<int64_t> latencies_;
};

struct Publisher {
    pid_t pid;
    std::string name, log;
};

Publisher startPublisher(const std::string& dir, int k, int brokerPort, int simPort) {
    Publisher p{-1, "s" + std::to_string(k), dir + "/publish-s" + std::to_string(k) + ".log"};
    std::vector<std::string> args{VELMORA_CLI_EXE, "publish",
                                  "--broker",      "127.0.0.1:" + std::to_string(brokerPort),
                                  "--name",        p.name,
                                  "--qos",         "1",
                                  "--tcp",         "127.0.0.1:" + std::to_string(simPort)};
    // Built before the fork: the counter's network thread is already running, and in the child of
    // a threaded process an allocation could hang on a lock another thread held. The pointers lead
    // into `args`, which must stay unchanged until execv.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Read before the fork, since getpid() in the child would give the child's own number.
    const pid_t parent = getpid();
    p.pid = fork();
    if (p.pid == 0) {
        if (!test::tieToParent(parent)) _exit(127);
        // Descriptors, not freopen: that would flush the parent's buffered output twice.
        const int err = open(p.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_WRONLY);
        if (err < 0 || null < 0) _exit(127);
        // The log receives stderr, where publishedFrames later looks for the count.
        dup2(err, STDERR_FILENO);
        dup2(null, STDOUT_FILENO);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit leaves the buffers and exit handlers copied from
        // the parent alone.
        _exit(127);
    }
    return p;
}

// The frames publish says it measured: "publish: N frames to ...".
long long publishedFrames(const std::string& log) {
    std::ifstream f(log);
    std::string line;
    long long n = -1;
    while (std::getline(f, line)) {
        const size_t at = line.find("publish: ");
        // The last matching line wins. 9 is the length of "publish: ", and atoll stops at the
        // first non-digit, so "publish: 1234 frames" gives 1234.
        if (at != std::string::npos) n = std::atoll(line.c_str() + at + 9);
    }
    return n;
}

int64_t percentile(std::vector<int64_t> v, double p) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    // With 200 values, p = 0.99 picks index 198 of the sorted copy; the min keeps p = 1 inside the
    // vector.
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// Runs one table row: starts broker, subscriber, simulators and publishers in that order, measures
// a window, then stops the publishers and compares their own counts with what arrived. A failed
// start ends the whole program.
void runLine(int n, int seconds) {
    char dirTemplate[] = "/tmp/plant-scale-XXXXXX";
    const std::string dir = mkdtemp(dirTemplate);
    // The subscriber takes every sensor on one connection: a window of 1000 unacknowledged
    // messages to it, not 20, so that its acknowledgements do not set the pace.
    test::BrokerProcess broker(
        dir, "allow_anonymous true\nmax_queued_messages 0\nmax_inflight_messages 1000\n");
    if (!broker.start()) {
        std::fprintf(stderr, "mosquitto did not start:\n%s\n", broker.log().c_str());
        std::exit(1);
    }
    Counter counter(broker.port());
    std::vector<std::unique_ptr<test::SimProcess>> sims;
    for (int k = 0; k < n; ++k) {
        sims.push_back(std::make_unique<test::SimProcess>(std::vector<std::string>{"--tcp", "0"}));
        if (!sims.back()->ready()) std::exit(1);
    }
    std::vector<Publisher> pubs;
    for (int k = 0; k < n; ++k)
        pubs.push_back(startPublisher(dir, k, broker.port(), sims[size_t(k)]->tcpPort()));
    // The window opens only after every publisher is online, so starting up does not count in the
    // rates.
    if (!counter.waitStates("online", size_t(n), 60000)) {
        std::fprintf(stderr, "N=%d: not every publisher came online\n", n);
        std::exit(1);
    }

    // The CPU and frame counts run from each process's start, so the values here are subtracted
    // from those after the window.
    std::vector<double> cpu0;
    for (const Publisher& p : pubs) cpu0.push_back(cpuSeconds(p.pid));
    const double broker0 = cpuSeconds(broker.pid());
    const long long frames0 = counter.frames();
    const std::vector<long long> each0 = counter.framesPerSensor();
    counter.measure(true);
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));  // the measuring window
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    counter.measure(false);
    double cpu = 0;
    for (size_t k = 0; k < pubs.size(); ++k) cpu += cpuSeconds(pubs[k].pid) - cpu0[k];
    const double brokerCpu = cpuSeconds(broker.pid()) - broker0;
    const long long frames = counter.frames() - frames0;
    const std::vector<long long> each1 = counter.framesPerSensor();
    double slowest = 1e18;
    for (size_t k = 0; k < each1.size() && k < each0.size(); ++k)
        slowest = std::min(slowest, double(each1[k] - each0[k]) / elapsed);
    const std::vector<int64_t> lat = counter.latencies();

    // All are signalled before the first is waited for, so they shut down side by side.
    for (const Publisher& p : pubs) kill(p.pid, SIGTERM);
    for (const Publisher& p : pubs) {
        int status = 0;
        waitpid(p.pid, &status, 0);
        const std::string problem = test::exitProblem("velmora-cli publish " + p.name, status);
        if (!problem.empty()) std::fprintf(stderr, "%s\n", problem.c_str());
    }
    // Must come before the losses are added up, as frames still on their way would count as lost.
    // Running out of time is no error here; the row is printed all the same.
    counter.waitStates("offline", size_t(n), 30000);
    long long lost = 0;
    // Covers the whole run, not just the window: 1000 published and 998 distinct seqs received add
    // 2.
    for (const Publisher& p : pubs) lost += publishedFrames(p.log) - counter.distinct(p.name);

    // For example, 9000 frames in 10 s from 10 sensors give 90.0 per sensor.
    std::printf("| %3d | %7.1f | %7.1f | %8.1f | %6.1f %% | %5lld | %5lld | %5lld |\n", n,
                double(frames) / elapsed / n, slowest, cpu / double(frames) * 1e6,
                brokerCpu / elapsed * 100, (long long)percentile(lat, 0.5),
                (long long)percentile(lat, 0.99), lost);
    std::fflush(stdout);
    for (auto& s : sims) s->stop();
    const std::string end = broker.stop();
    if (!end.empty()) std::fprintf(stderr, "%s\n", end.c_str());
    // Only after the publishers and the broker have ended, because their files are in this folder.
    std::string rm = "rm -rf " + dir;
    if (std::system(rm.c_str()) != 0) std::fprintf(stderr, "%s failed\n", rm.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = 10;
    std::vector<int> lines;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atoi(argv[++i]);
        else
            lines.push_back(std::atoi(argv[i]));
    }
    if (lines.empty()) lines = {1, 10, 50, 100};
    // libmosquitto requires this before any other of its calls, and each runLine creates a client.
    mosquitto_lib_init();
    std::printf(
        "Every sensor a velmora-sim over loopback TCP, every publisher velmora-cli publish --qos "
        "1,\n"
        "one mosquitto, one subscriber on velmora/#; %d s measured per line.\n\n",
        seconds);
    std::printf(
        "|   N | frames/s per sensor | slowest sensor | CPU per frame of a publisher (us) | broker "
        "CPU "
        "(of one core) | latency p50 (ms) | p99 (ms) | frames lost |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    std::fflush(stdout);
    // One after another, each with its own broker and processes, so that the rows do not load the
    // machine together.
    for (int n : lines) runLine(n, seconds);
    return 0;
}
