// ---- publishing to the plant's broker: the client, its thread, the queue -------------------
#include "plant/publisher.h"

#include <mosquitto.h>
#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace plant {

namespace {

constexpr int kKeepAlive = 30;         // seconds between pings of an idle connection
constexpr int kHeldMax = 1000;         // QoS 1 frames in the library's hands at most
constexpr int kInflight = 100;         // of those, sent and not yet acknowledged
constexpr int64_t kConnackMs = 10000;  // a broker that does not answer a connection
constexpr double kBackoffFirst = 0.5;  // seconds
constexpr double kBackoffMax = 10.0;   // seconds
constexpr int kLoopMs = 200;           // the thread's longest sleep in the network loop
constexpr size_t kDrainChunk = 200;    // frames handed over per turn of the loop

std::once_flag libraryReady;

// The reason at the end of an OpenSSL error line ("...:SSL routines::certificate verify
// failed").
std::string tlsReason(const std::string& logLine) {
    const size_t at = logLine.rfind(':');
    return at == std::string::npos ? logLine : logLine.substr(at + 1);
}

}  // namespace

Publisher::Publisher(PublishSettings settings, Report report)
    : s_(std::move(settings)),
      report_(std::move(report)),
      frameTopic_(s_.prefix + "/frame"),
      statusTopic_(s_.prefix + "/status"),
      identityTopic_(s_.prefix + "/identity"),
      parametersTopic_(s_.prefix + "/parameters"),
      queue_(s_.qos == 1 ? s_.queueFrames : 1) {}

Publisher::~Publisher() {
    stop(2000);
    if (mosq_ != nullptr) mosquitto_destroy(mosq_);
}

std::string Publisher::brokerName() const {
    const bool v6 = s_.host.find(':') != std::string::npos;
    return "broker " + (v6 ? "[" + s_.host + "]" : s_.host) + ":" + std::to_string(s_.port);
}

bool Publisher::start() {
    std::call_once(libraryReady, [] { mosquitto_lib_init(); });
    // A fresh session every time: what the plant must not miss is queued here and sent
    // again by the library, not kept by the broker for a client that may never return.
    mosq_ = mosquitto_new(nullptr, true, this);
    if (mosq_ == nullptr) {
        report_(brokerName() + ": the MQTT client cannot be made: " + std::strerror(errno));
        return false;
    }
    mosquitto_threaded_set(mosq_, true);
    mosquitto_connect_callback_set(mosq_, onConnect);
    mosquitto_disconnect_callback_set(mosq_, onDisconnect);
    mosquitto_publish_callback_set(mosq_, onPublish);
    mosquitto_max_inflight_messages_set(mosq_, kInflight);
    if (!s_.user.empty() && mosquitto_username_pw_set(mosq_, s_.user.c_str(),
                                                      s_.password.c_str()) != MOSQ_ERR_SUCCESS) {
        report_(brokerName() + ": the user name or password cannot be used");
        return false;
    }
    if (!s_.cafile.empty()) {
        const int rc =
            mosquitto_tls_set(mosq_, s_.cafile.c_str(), nullptr, nullptr, nullptr, nullptr);
        if (rc != MOSQ_ERR_SUCCESS) {
            report_(brokerName() + ": the CA file " + s_.cafile +
                    " cannot be used: " + mosquitto_strerror(rc));
            return false;
        }
    }
    thread_ = std::thread([this] { run(); });
    return true;
}

bool Publisher::waitForFirstTry(int ms) {
    std::unique_lock<std::mutex> lock(m_);
    tried_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return firstTryDone_; });
    return state_.load() == BrokerState::Online;
}

void Publisher::publishFrame(const velmora::RecordValues& values, uint16_t group, uint16_t trigger,
                             int64_t timeMs) {
    const PlantFrame f{seq_.fetch_add(1) + 1, timeMs, values, group, trigger};
    std::lock_guard<std::mutex> lock(m_);
    if (stopping_) {
        ++dropped_;
        return;
    }
    const bool online = state_.load() == BrokerState::Online;
    if (s_.qos == 0) {
        // No queue at QoS 0: a frame while the broker is away is lost, and counted.
        if (online)
            sendFrame(f);
        else
            ++dropped_;
        return;
    }
    // In order: straight to the library only while nothing waits before it.
    if (online && queue_.empty() && held_.load() < kHeldMax) {
        sendFrame(f);
        return;
    }
    if (queue_.push(f)) ++dropped_;
}

void Publisher::publishIdentity(const std::string& identification) {
    std::lock_guard<std::mutex> lock(m_);
    identity_ = IdentityJson(identification, s_.program, NowMs());
    if (state_.load() == BrokerState::Online) publishRetained(identityTopic_, identity_);
}

void Publisher::publishParameters(const uint16_t* words, int count, const char* target) {
    std::lock_guard<std::mutex> lock(m_);
    parameters_ = ParametersJson(words, count, target, NowMs());
    if (state_.load() == BrokerState::Online) publishRetained(parametersTopic_, parameters_);
}

void Publisher::stop(int ms) {
    {
        std::lock_guard<std::mutex> lock(m_);
        if (!stopping_) {
            stopping_ = true;
            stopDeadline_ = Clock::now() + std::chrono::milliseconds(ms);
        }
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> lock(m_);
    dropped_ += queue_.size();  // never went: counted with the rest
    while (!queue_.empty()) queue_.pop();
    state_ = BrokerState::Ended;
}

// Called with m_ held.
void Publisher::sendFrame(const PlantFrame& f) {
    char text[kFrameJsonMax];
    const size_t n = FormatFrameJson(f, text, sizeof text);
    const int rc =
        mosquitto_publish(mosq_, nullptr, frameTopic_.c_str(), int(n), text, s_.qos, false);
    if (rc == MOSQ_ERR_SUCCESS)
        ++held_;
    else
        ++dropped_;
}

// Called with m_ held.
void Publisher::publishRetained(const std::string& topic, const std::string& payload) {
    if (mosquitto_publish(mosq_, nullptr, topic.c_str(), int(payload.size()), payload.data(), 1,
                          true) == MOSQ_ERR_SUCCESS)
        ++held_;
}

// Called with m_ held, while online.
void Publisher::drainQueue() {
    for (size_t n = 0; n < kDrainChunk && !queue_.empty() && held_.load() < kHeldMax; ++n) {
        sendFrame(queue_.front());
        queue_.pop();
    }
}

// Called with m_ held, once the broker has taken the connection.
void Publisher::announce() {
    publishRetained(statusTopic_, StatusJson(true, s_.program, s_.link, dropped_.load(), NowMs()));
    if (!identity_.empty()) publishRetained(identityTopic_, identity_);
    if (!parameters_.empty()) publishRetained(parametersTopic_, parameters_);
}

// Called with m_ held, when the broker has taken the connection.
void Publisher::online() {
    state_ = BrokerState::Online;
    mosquitto_log_callback_set(mosq_, nullptr);  // no text made per message
    backoff_ = kBackoffFirst;
    lastCause_.clear();
    announce();
    const uint64_t dropped = dropped_.load();
    std::string line = "connected to " + brokerName();
    if (dropped > droppedSaid_)
        line += "; " + std::to_string(dropped - droppedSaid_) +
                " frames dropped while it was away (" + std::to_string(dropped) +
                " since the start)";
    droppedSaid_ = dropped;
    report_(line);
    firstTryDone_ = true;
    tried_.notify_all();
}

void Publisher::fail(const std::string& cause) {
    if (cause == lastCause_) return;  // said already; the tries go on quietly
    lastCause_ = cause;
    report_(brokerName() + ": " + cause);
}

std::string Publisher::failureCause(int rc) const {
    std::string logged;
    {
        std::lock_guard<std::mutex> lock(logM_);
        logged = lastLogError_;
    }
    if (rc == MOSQ_ERR_TLS || logged.find("OpenSSL") != std::string::npos ||
        logged.find("certificate") != std::string::npos)
        return "the TLS handshake failed: " +
               (logged.empty() ? "no reason given" : tlsReason(logged)) +
               " (is the CA file the one that signed the broker's certificate?)";
    if (rc == MOSQ_ERR_EAI) return "host not found";
    if (rc == MOSQ_ERR_ERRNO) {
        const int e = errno;
        if (e == ECONNREFUSED) return "connection refused: nothing listens on that port";
        if (e == ETIMEDOUT) return "no answer: the connection timed out";
        return std::strerror(e);
    }
    if (rc == MOSQ_ERR_CONN_LOST) return "the connection was lost";
    return mosquitto_strerror(rc);
}

void Publisher::sessionLost(const std::string& cause) {
    const bool wasOnline = state_.load() == BrokerState::Online;
    state_ = BrokerState::Away;
    session_ = false;
    mosquitto_log_callback_set(mosq_, onLog);
    if (s_.qos == 0) held_ = 0;  // a QoS 0 message not yet written is gone with the socket
    if (wasOnline) {
        lastCause_ = cause;
        report_("lost the connection to " + brokerName() + ": " + cause +
                (s_.qos == 1 ? "; frames wait in the queue until it is back"
                             : "; frames are dropped until it is back"));
    } else {
        fail(cause);
    }
    firstTryDone_ = true;
    tried_.notify_all();
    nextTry_ = Clock::now() + std::chrono::milliseconds(int64_t(backoff_ * 1000));
    backoff_ = std::min(backoff_ * 2, kBackoffMax);
}

// Called on the thread, with m_ held; connecting happens without it, so a frame never
// waits for the network. The connection completes in the loop (TCP, TLS, the broker's
// answer); only the name look-up blocks, and only this thread.
void Publisher::connectOnce(std::unique_lock<std::mutex>& lock) {
    const std::string will = StatusJson(false, s_.program, s_.link, dropped_.load(), NowMs());
    mosquitto_will_set(mosq_, statusTopic_.c_str(), int(will.size()), will.data(), 1, true);
    {
        std::lock_guard<std::mutex> lock(logM_);
        lastLogError_.clear();
    }
    mosquitto_log_callback_set(mosq_, onLog);
    connackSeen_ = false;
    lostSeen_ = false;
    lock.unlock();
    const int rc = mosquitto_connect_async(mosq_, s_.host.c_str(), s_.port, kKeepAlive);
    const std::string cause = rc != MOSQ_ERR_SUCCESS ? failureCause(rc) : std::string();
    lock.lock();
    if (rc != MOSQ_ERR_SUCCESS) {
        sessionLost(cause);
        return;
    }
    session_ = true;
    sessionStart_ = Clock::now();
}

void Publisher::run() {
    // Ctrl-C and SIGTERM are the caller's: its thread sees them at once.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    std::unique_lock<std::mutex> lock(m_);
    bool offlineSent = false;
    for (;;) {
        const auto now = Clock::now();
        const bool up = state_.load() == BrokerState::Online;
        if (stopping_) {
            // The end: the queue first, then "offline", then the broker's acknowledgements,
            // all within the deadline.
            if (!up) break;
            const bool late = now >= stopDeadline_;
            if (!late && !queue_.empty()) {
                drainQueue();
            } else if (!offlineSent) {
                publishRetained(statusTopic_, StatusJson(false, s_.program, s_.link,
                                                         dropped_.load() + queue_.size(), NowMs()));
                offlineSent = true;
            } else if (late || held_.load() <= 0) {
                mosquitto_disconnect(mosq_);
                lock.unlock();
                for (int i = 0; i < 5 && mosquitto_loop(mosq_, 50, 1) == MOSQ_ERR_SUCCESS; ++i) {
                }
                lock.lock();
                break;
            }
        }
        if (!session_) {
            if (stopping_) break;
            if (now < nextTry_) {
                wake_.wait_until(lock, nextTry_);
                continue;
            }
            connectOnce(lock);
            continue;
        }
        if (up) drainQueue();
        const bool more = up && !queue_.empty() && held_.load() < kHeldMax;
        lock.unlock();
        const int rc = mosquitto_loop(mosq_, more || stopping_ ? 10 : kLoopMs, 1);
        lock.lock();
        if (connackSeen_.exchange(false)) {
            const int code = connackCode_.load();
            if (code == 0) {
                online();
            } else {
                mosquitto_disconnect(mosq_);
                std::string why = mosquitto_connack_string(code);
                if (code == 4 || code == 5) why += " (check the user name and the password file)";
                sessionLost("refused the connection: " + why);
                lostSeen_ = false;
                continue;
            }
        }
        if (lostSeen_.exchange(false) || (rc != MOSQ_ERR_SUCCESS && session_)) {
            if (session_)
                sessionLost(failureCause(rc == MOSQ_ERR_SUCCESS ? MOSQ_ERR_CONN_LOST : rc));
            continue;
        }
        if (state_.load() != BrokerState::Online &&
            Clock::now() - sessionStart_ > std::chrono::milliseconds(kConnackMs)) {
            mosquitto_disconnect(mosq_);
            sessionLost("no answer to the connection within 10 s");
        }
    }
}

void Publisher::onConnect(mosquitto*, void* self, int rc) {
    auto* p = static_cast<Publisher*>(self);
    p->connackCode_ = rc;
    p->connackSeen_ = true;
}

void Publisher::onDisconnect(mosquitto*, void* self, int rc) {
    if (rc != 0) static_cast<Publisher*>(self)->lostSeen_ = true;
}

void Publisher::onPublish(mosquitto*, void* self, int) { --static_cast<Publisher*>(self)->held_; }

void Publisher::onLog(mosquitto*, void* self, int level, const char* text) {
    if ((level & MOSQ_LOG_ERR) == 0 || text == nullptr) return;
    auto* p = static_cast<Publisher*>(self);
    std::lock_guard<std::mutex> lock(p->logM_);
    p->lastLogError_ = text;
}

}  // namespace plant
