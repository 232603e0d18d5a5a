// The service password setting: a salted hash in the program's directory.
//
// File format, one line: "sha256:" salt-hex ":" hash-hex, where hash = SHA-256(salt bytes +
// password bytes in UTF-8) and the salt is 16 random bytes.
#include "app/password.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QString>

#include "app/globals.h"

namespace {

// What the sensor's documentation gives service staff until the password is changed.
constexpr const char* kDocumentedPassword = "quokka";
constexpr int kSaltBytes = 16;
constexpr const char* kScheme = "sha256";

struct Stored {
    QByteArray salt;
    QByteArray hash;
};

QString settingPath() {
    return QDir(QString::fromLocal8Bit(proj_dir))
        .filePath(QString::fromLatin1(kServicePasswordFile));
}

QByteArray digest(const QByteArray& salt, const QByteArray& password) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(salt);
    h.addData(password);
    return h.result();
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
    if (f.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> parts = f.readLine(512).trimmed().split(':');
        if (parts.size() == 3 && parts[0] == kScheme) {
            Stored s{QByteArray::fromHex(parts[1]), QByteArray::fromHex(parts[2])};
            if (s.salt.size() == kSaltBytes && s.hash.size() == 32) return s;
        }
    }
    QByteArray salt = freshSalt();
    return {salt, digest(salt, kDocumentedPassword)};
}

// Compares without stopping at the first difference, so the time taken tells nothing.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= uchar(a[i]) ^ uchar(b[i]);
    return diff == 0;
}

}  // namespace

bool ServicePasswordMatches(const char* entered) {
    if (!entered || !entered[0]) return false;
    const Stored s = current();
    return sameBytes(digest(s.salt, QByteArray(entered)), s.hash);
}

bool SetServicePassword(const char* password) {
    const QByteArray pw(password ? password : "");
    if (pw.isEmpty() || QString::fromUtf8(pw).size() > kServicePasswordMax) return false;
    const QByteArray salt = freshSalt();
    QSaveFile f(settingPath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.write(QByteArray(kScheme) + ':' + salt.toHex() + ':' + digest(salt, pw).toHex() + '\n');
    return f.commit();
}
