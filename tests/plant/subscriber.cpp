/*
 * Turns libmosquitto's callbacks into calls a test can block on. The constructor only starts the
 * connection; the library's thread then runs onConnect, which subscribes, and onSubscribe and
 * onMessage, which change the shared state under m_ and notify changed_. The waiting methods sleep
 * on changed_ and the getters copy under the same lock, so a test never touches a vector the
 * thread is growing.
 */
#include "subscriber.h"

#include <mosquitto.h>

#include <chrono>

namespace planttest {

Subscriber::Subscriber(int port, std::string filter, SubscriberOptions o)
    : filter_(std::move(filter)) {
    mosquitto_lib_init();
    const bool persistent = !o.clientId.empty();
    // The library takes a null id only with a clean session, so the two arguments change together.
    // The last one comes back to the callbacks as self.
    mosq_ = mosquitto_new(persistent ? o.clientId.c_str() : nullptr, !persistent, this);
    if (mosq_ == nullptr) return;
    mosquitto_connect_callback_set(mosq_, onConnect);
    mosquitto_subscribe_callback_set(mosq_, onSubscribe);
    mosquitto_message_callback_set(mosq_, onMessage);
    mosquitto_reconnect_delay_set(mosq_, 1, 1, false);
    if (!o.user.empty()) mosquitto_username_pw_set(mosq_, o.user.c_str(), o.password.c_str());
    if (!o.cafile.empty())
        mosquitto_tls_set(mosq_, o.cafile.c_str(), nullptr, nullptr, nullptr, nullptr);
    // An unreachable broker is not reported here; it shows as waitSubscribed running out of time.
    mosquitto_connect_async(mosq_, "127.0.0.1", port, 30);
    mosquitto_loop_start(mosq_);
}

Subscriber::~Subscriber() {
    if (mosq_ == nullptr) return;
    // Disconnecting comes first: the unforced loop_stop joins the thread, which ends only after a
    // disconnect. Destroying last means no callback can still be using this object.
    mosquitto_disconnect(mosq_);
    mosquitto_loop_stop(mosq_, false);
    mosquitto_destroy(mosq_);
}

bool Subscriber::waitSubscribed(int ms) {
    std::unique_lock<std::mutex> lock(m_);
    return changed_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return subscribed_; });
}

bool Subscriber::waitFor(const std::function<bool(const std::vector<Message>&)>& done, int ms) {
    std::unique_lock<std::mutex> lock(m_);
    // done runs with m_ held, so it must look only at the vector it is given; calling messages()
    // or payloads() from it would deadlock. It is also tried before the first sleep, so messages
    // that came earlier count.
    return changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return done(messages_); });
}

std::vector<Message> Subscriber::messages() {
    std::lock_guard<std::mutex> lock(m_);
    return messages_;
}

std::vector<std::string> Subscriber::payloads(const std::string& topic) {
    std::lock_guard<std::mutex> lock(m_);
    std::vector<std::string> p;
    for (const Message& m : messages_)
        if (m.topic == topic) p.push_back(m.payload);
    return p;
}

void Subscriber::onConnect(mosquitto* mosq, void* self, int rc) {
    // Again after every reconnection: a broker that lost the session has forgotten it.
    if (rc == 0)
        mosquitto_subscribe(mosq, nullptr, static_cast<Subscriber*>(self)->filter_.c_str(), 1);
}

void Subscriber::onSubscribe(mosquitto*, void* self, int, int, const int*) {
    auto* s = static_cast<Subscriber*>(self);
    std::lock_guard<std::mutex> lock(s->m_);
    // Stays true through later reconnections.
    s->subscribed_ = true;
    s->changed_.notify_all();
}

void Subscriber::onMessage(mosquitto*, void* self, const struct mosquitto_message* m) {
    auto* s = static_cast<Subscriber*>(self);
    std::lock_guard<std::mutex> lock(s->m_);
    s->messages_.push_back(
        {m->topic, std::string(static_cast<const char*>(m->payload), size_t(m->payloadlen)),
         m->retain});
    s->changed_.notify_all();
}

}  // namespace planttest
