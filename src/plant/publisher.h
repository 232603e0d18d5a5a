// Publishing one sensor to the plant's MQTT broker (libmosquitto): its frames, a retained
// status with a Last Will, its identity and its parameter set. Shared by velmora-cli and the
// window. It only publishes: it subscribes to nothing, so nothing from the broker can reach
// the sensor.
//
// The broker is served by a thread of the publisher's own: the caller's calls never wait
// for the network. A frame goes to the client library at once while the broker is there;
// with QoS 1 it waits in a queue of fixed size while the broker is away (the oldest dropped
// and counted past it), and the library sends it again after a reconnection until the
// broker has acknowledged it. The connection is tried again by itself, 0.5 s after a loss,
// then doubling to at most 10 s between tries.
//
// What happens on the way (connected, refused and why, lost, frames dropped) is one line
// each to the report function, called on the publisher's thread; a cause that repeats on
// every try is said once.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "plant/frame_queue.h"
#include "plant/plant_json.h"

struct mosquitto;

namespace plant {

struct PublishSettings {
    std::string host;             // the broker
    int port = 1883;              //
    std::string prefix;           // topics <prefix>/frame, /status, /identity, /parameters
    int qos = 0;                  // of the frames, 0 or 1; status, identity and parameters use 1
    size_t queueFrames = 100000;  // QoS 1: frames held while the broker is away
    std::string user;             // empty: none
    std::string password;         // with user
    std::string cafile;           // non-empty: TLS, the broker's certificate checked against it
    std::string program;          // "velmora-cli 3.2", on status and identity
    std::string link;             // "tcp 10.0.0.7:5021", "serial /dev/ttyUSB0", on status
};

enum class BrokerState { Connecting, Online, Away, Ended };

class Publisher {
public:
    using Report = std::function<void(const std::string& line)>;

    Publisher(PublishSettings settings, Report report);
    // Ends as stop() does, with a short deadline.
    ~Publisher();
    Publisher(const Publisher&) = delete;
    Publisher& operator=(const Publisher&) = delete;

    // Sets up the client and starts the thread that connects. False, after reporting why,
    // when the settings cannot work at all (a CA file libmosquitto cannot use).
    bool start();

    // Waits at most `ms` for the first connection to be taken or to fail (said), so that a
    // command line's first frames at QoS 0 find the broker there. True when online.
    bool waitForFirstTry(int ms);

    // One measured frame, stamped `timeMs` (NowMs()); numbered here. Never waits for the
    // network; allocates nothing of ours.
    void publishFrame(const velmora::RecordValues& values, uint16_t group, uint16_t trigger,
                      int64_t timeMs);
    // The sensor's identification text, retained on <prefix>/identity (again after every
    // reconnection).
    void publishIdentity(const std::string& identification);
    // The parameter block as read from or written to `target` ("RAM", "EEPROM"), retained on
    // <prefix>/parameters (again after every reconnection).
    void publishParameters(const uint16_t* words, int count, const char* target);

    // Publishes "offline" on status, waits at most `ms` for the broker to take it and for
    // the frames under way, and disconnects. Frames still queued then are dropped and counted.
    void stop(int ms);

    BrokerState state() const { return state_.load(); }
    uint64_t published() const { return seq_.load(); }    // frames numbered so far
    uint64_t dropped() const { return dropped_.load(); }  // frames that never went

    // The broker as the reports name it: "broker HOST:PORT".
    std::string brokerName() const;

private:
    using Clock = std::chrono::steady_clock;

    void run();
    void connectOnce(std::unique_lock<std::mutex>& lock);
    void online();
    void drainQueue();
    void sendFrame(const PlantFrame& f);
    void publishRetained(const std::string& topic, const std::string& payload);
    void announce();
    void sessionLost(const std::string& cause);
    void fail(const std::string& cause);
    std::string failureCause(int rc) const;
    static void onConnect(mosquitto*, void* self, int rc);
    static void onDisconnect(mosquitto*, void* self, int rc);
    static void onPublish(mosquitto*, void* self, int mid);
    static void onLog(mosquitto*, void* self, int level, const char* text);

    const PublishSettings s_;
    const Report report_;
    const std::string frameTopic_, statusTopic_, identityTopic_, parametersTopic_;
    mosquitto* mosq_ = nullptr;
    std::thread thread_;

    std::mutex m_;  // guards what follows up to the atomics; never held while connecting
    std::condition_variable wake_;
    std::condition_variable tried_;  // the first connection was taken or failed
    bool firstTryDone_ = false;
    FrameQueue queue_;
    std::string identity_, parameters_;  // the last retained payloads, sent again on connecting
    bool stopping_ = false;
    Clock::time_point stopDeadline_{};
    bool session_ = false;  // a connection is up or being set up
    Clock::time_point sessionStart_{};
    Clock::time_point nextTry_{};  // of the next connection
    double backoff_ = 0.5;         // seconds before the next try after a failure
    std::string lastCause_;        // said already; not said again while it repeats
    uint64_t droppedSaid_ = 0;     // dropped frames reported so far

    mutable std::mutex logM_;
    std::string lastLogError_;  // libmosquitto's last error line (the TLS library's reason)

    std::atomic<BrokerState> state_{BrokerState::Connecting};
    std::atomic<uint64_t> seq_{0};
    std::atomic<uint64_t> dropped_{0};
    std::atomic<int> held_{0};  // messages handed to the library, not yet sent or acknowledged
    std::atomic<bool> connackSeen_{false}, lostSeen_{false};  // from the library's callbacks
    std::atomic<int> connackCode_{0};
};

}  // namespace plant
