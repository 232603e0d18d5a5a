// "Publish.cfg" in the program's folder: whether and where the window publishes its sensor
// to the plant's MQTT broker. One setting a line, `key = value`; blank lines and lines whose
// first character other than a blank is '#' are left out. Without the file nothing is
// published. The keys (docs in the README):
//
//   publish        on | off            (default on: the file is there to publish)
//   broker         HOST:PORT           (needed while on; HOST alone: 1883, 8883 with cafile)
//   topic          the topic prefix    (default velmora/<the sensor's name>)
//   qos            0 | 1               (default 0)
//   queue          1 .. 10000000       frames held at QoS 1 while the broker is away
//   user           the name at the broker; goes with password_file
//   password_file  the file whose first line is the password (its owner's alone, chmod 600)
//   cafile         TLS: the CA the broker's certificate is checked against
//
// Pure code: the file's bytes in, the settings or one reason out.
#pragma once

#include <cstddef>
#include <string>

namespace velmora {

inline constexpr const char* kPublishFile = "Publish.cfg";
inline constexpr int kPublishFileMaxBytes = 16384;
inline constexpr long long kPublishQueueMax = 10000000;

struct PublishConfig {
    bool on = false;
    std::string host;
    int port = 0;
    std::string prefix;  // empty: velmora/<name>
    int qos = 0;
    size_t queueFrames = 100000;
    std::string user;
    std::string passwordFile;
    std::string cafile;
};

// The settings in a Publish.cfg's bytes. False, with `why` ("line 3: qos 2: use 0 or 1"),
// when a line cannot be used; `out` is then left off.
bool ParsePublishConfig(const std::string& bytes, PublishConfig& out, std::string& why);

}  // namespace velmora
