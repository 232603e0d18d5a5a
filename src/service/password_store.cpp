// The key is PBKDF2-HMAC-SHA256 of the password (UTF-8) with a random 16-byte salt. A slow
// key derivation makes guessing the password from a copied file expensive.
#include "service/password_store.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cstring>

#include "common/regular_file.h"

namespace velmora {

namespace {

constexpr int kIterations = 100000;
// Far more than a setting's line: anything larger is no setting.
constexpr int64_t kSettingFileMax = 4096;

QByteArray digest(const QByteArray& salt, const QByteArray& password, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password, salt,
                                              iterations, kPasswordKeyBytes);
}

}  // namespace

NewPasswordFault CheckNewServicePassword(const char* password) {
    const char* p = password ? password : "";
    int n = 0;
    for (; p[n] != '\0'; ++n)
        if (p[n] < 'a' || p[n] > 'z') return NewPasswordFault::OtherCharacters;
    if (n < kServicePasswordLength) return NewPasswordFault::TooShort;
    if (n > kServicePasswordLength) return NewPasswordFault::TooLong;
    return NewPasswordFault::None;
}

PasswordSettingFile ReadPasswordSettingFile(const QString& path) {
    PasswordSettingFile f;
    const FileRead r = ReadRegularFile(QFile::encodeName(path).constData(), kSettingFileMax);
    if (r.missing) return f;
    f.state = PasswordSettingFile::Unusable;
    if (!r.ok) {
        f.why = r.why;
    } else if (!ParsePasswordSetting(r.bytes.data(), r.bytes.size(), &f.setting)) {
        f.why = r.bytes.empty() ? "empty" : "no service password setting";
    } else {
        f.state = PasswordSettingFile::Usable;
    }
    return f;
}

bool PasswordSettingMatches(const PasswordSetting& s, const char* entered) {
    if (!entered || !entered[0]) return false;
    const QByteArray salt(reinterpret_cast<const char*>(s.salt), kPasswordSaltBytes);
    const QByteArray key = digest(salt, QByteArray(entered), s.iterations);
    if (key.size() != kPasswordKeyBytes) return false;
    // Without stopping at the first difference, so the time taken tells nothing.
    unsigned char diff = 0;
    for (int i = 0; i < kPasswordKeyBytes; ++i) diff |= uchar(key[i]) ^ s.key[i];
    return diff == 0;
}

PasswordSetting NewPasswordSetting(const char* password) {
    PasswordSetting s{};
    s.iterations = kIterations;
    QRandomGenerator* rng = QRandomGenerator::system();
    for (uint8_t& b : s.salt) b = uint8_t(rng->bounded(256));
    const QByteArray salt(reinterpret_cast<const char*>(s.salt), kPasswordSaltBytes);
    const QByteArray key = digest(salt, QByteArray(password), kIterations);
    std::memcpy(s.key, key.constData(), kPasswordKeyBytes);
    return s;
}

bool WritePasswordSettingFile(const QString& path, const char* password, QString* why) {
    auto refuse = [why](const QString& text) {
        if (why) *why = text;
        return false;
    };
    if (CheckNewServicePassword(password) != NewPasswordFault::None)
        return refuse("the password is not six lower-case letters (a to z)");
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return refuse(f.errorString());
    // The owner's alone, whatever the umask or the file before it allowed.
    if (!f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const QString err = f.errorString();
        f.cancelWriting();
        return refuse(err);
    }
    char text[kPasswordLineBytes + 1];
    const PasswordSetting setting = NewPasswordSetting(password);
    const QByteArray line(text, qsizetype(FormatPasswordSetting(setting, text, sizeof text)));
    // Flushed and checked before the rename: a commit after a failed flush can still put a
    // cut-off file in the old one's place.
    if (f.write(line) != line.size() || !f.flush()) {
        const QString err = f.errorString();
        f.cancelWriting();
        return refuse(err);
    }
    if (!f.commit()) return refuse(f.errorString());
    return true;
}

}  // namespace velmora
