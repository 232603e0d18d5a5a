// What a publisher is told on its command line or in its settings file, checked before it
// starts: the broker's address, the password file and the sensor's name in the topics.
// Pure code, no Qt.
#pragma once

#include <string>

namespace plant {

inline constexpr int kMqttPort = 1883;
inline constexpr int kMqttTlsPort = 8883;

// "HOST:PORT", "HOST" (the MQTT port, 8883 with TLS), "[v6 address]:PORT". False, with
// the reason in `why`, for an empty host or a port outside 1..65535.
bool ParseBrokerAddress(const std::string& text, bool tls, std::string& host, int& port,
                        std::string& why);

// The password on the first line of the file at `path` (its line end left out). The file
// must be a regular file that nobody but its owner may read or write (mode 0600 or
// stricter), as any file holding a secret: otherwise false, with the reason and the remedy
// in `why`. The password itself is never part of `why`.
bool ReadPasswordFile(const std::string& path, std::string& password, std::string& why);

// The sensor's name in the default topic prefix velmora/<name>: the identification text
// with every run of characters other than letters, digits, '.', '_' and '-' made one '-'
// (so no '/', '+' or '#' reaches a topic), "sensor" when nothing is left.
std::string TopicName(const std::string& text);

}  // namespace plant
