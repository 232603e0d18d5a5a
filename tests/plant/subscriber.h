// The plant's side of a test: an MQTT subscriber on libmosquitto with a thread of its own,
// collecting every message under a topic filter. It reconnects by itself (every second),
// and with a persistent session (clean session off, QoS 1) the broker keeps what comes for
// it while it is away, across a restart of a broker that keeps its persistence file.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct mosquitto;
struct mosquitto_message;

namespace planttest {

struct Message {
    std::string topic;
    std::string payload;
    bool retained;
};

struct SubscriberOptions {
    std::string clientId;  // non-empty: a persistent session under this id
    std::string cafile;    // TLS
    std::string user, password;
};

class Subscriber {
public:
    Subscriber(int port, std::string filter, SubscriberOptions options = {});
    ~Subscriber();
    Subscriber(const Subscriber&) = delete;
    Subscriber& operator=(const Subscriber&) = delete;

    // Waits at most `ms` for the broker to confirm the subscription.
    bool waitSubscribed(int ms);
    // Waits at most `ms` until `done` holds for the messages so far.
    bool waitFor(const std::function<bool(const std::vector<Message>&)>& done, int ms);
    std::vector<Message> messages();
    // The payloads on `topic` so far, in arrival order.
    std::vector<std::string> payloads(const std::string& topic);

private:
    static void onConnect(mosquitto*, void* self, int rc);
    static void onSubscribe(mosquitto*, void* self, int, int, const int*);
    static void onMessage(mosquitto*, void* self, const mosquitto_message* m);

    std::string filter_;
    mosquitto* mosq_ = nullptr;
    std::mutex m_;
    std::condition_variable changed_;
    std::vector<Message> messages_;
    bool subscribed_ = false;
};

}  // namespace planttest
