// The service password setting: a salted hash in the program's directory.
//
// The key is PBKDF2-HMAC-SHA256 of the password (UTF-8) with a random 16-byte salt (the
// file's line: app/password_file.h). A slow key derivation makes guessing the password from
// a copied file expensive.
#include "app/password.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QString>
#include <cstring>

#include "app/password_file.h"
#include "common/globals.h"

namespace velmora {

namespace {

// What the sensor's documentation gives service staff until the password is changed.
constexpr const char* kDocumentedPassword = "quokka";
constexpr int kSaltBytes = kPasswordSaltBytes;
constexpr int kIterations = 100000;
constexpr int kKeyBytes = kPasswordKeyBytes;

struct Stored {
    int iterations;
    QByteArray salt;
    QByteArray hash;
};

QString settingPath() {
    return QDir(QString::fromLocal8Bit(proj_dir))
        .filePath(QString::fromLatin1(kServicePasswordFile));
}

QByteArray digest(const QByteArray& salt, const QByteArray& password, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password, salt,
                                              iterations, kKeyBytes);
}

QByteArray freshSalt() {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator* rng = QRandomGenerator::system();
    for (int i = 0; i < kSaltBytes; ++i) salt[i] = char(rng->bounded(256));
    return salt;
}

// The setting in force: the stored hash, or the documented password under a salt of the
// moment when nothing usable is stored.
Stored current() {
    QFile f(settingPath());
    PasswordSetting stored;
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray head = f.read(qint64(kPasswordLineMax));
        if (ParsePasswordSetting(head.constData(), size_t(head.size()), &stored))
            return {stored.iterations,
                    QByteArray(reinterpret_cast<const char*>(stored.salt), kSaltBytes),
                    QByteArray(reinterpret_cast<const char*>(stored.key), kKeyBytes)};
    }
    QByteArray salt = freshSalt();
    return {kIterations, salt, digest(salt, kDocumentedPassword, kIterations)};
}

// Compares without stopping at the first difference, so the time taken tells nothing.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= uchar(a[i]) ^ uchar(b[i]);
    return diff == 0;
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

bool ServicePasswordMatches(const char* entered) {
    if (!entered || !entered[0]) return false;
    const Stored s = current();
    return sameBytes(digest(s.salt, QByteArray(entered), s.iterations), s.hash);
}

bool SetServicePassword(const char* password) {
    if (CheckNewServicePassword(password) != NewPasswordFault::None) return false;
    const QByteArray pw(password);
    const QByteArray salt = freshSalt();
    QSaveFile f(settingPath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // The owner's alone, whatever the umask or the file before it allowed.
    if (!f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        f.cancelWriting();
        return false;
    }
    PasswordSetting setting;
    setting.iterations = kIterations;
    const QByteArray key = digest(salt, pw, kIterations);
    std::memcpy(setting.salt, salt.constData(), kSaltBytes);
    std::memcpy(setting.key, key.constData(), kKeyBytes);
    char text[kPasswordLineBytes + 1];
    const QByteArray line(text, qsizetype(FormatPasswordSetting(setting, text, sizeof text)));
    // Flushed and checked before the rename: a commit after a failed flush can still put a
    // cut-off file in the old one's place.
    if (f.write(line) != line.size() || !f.flush()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

}  // namespace velmora
