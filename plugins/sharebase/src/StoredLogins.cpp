#include "sharebase/StoredLogins.h"

#include "keychain/Keychain.h"
#include "settings/TypedSettings.h"
#include "sharebase/ShareStore.h"

#include <QVariant>
#include <QtDebug>
#include <QtEndian>

namespace {

// The key older versions scrambled the stored login values with. It only
// reads values still stored that way; the machine setting may replace it
// for stores made with another key.
constexpr char kDefaultScramblingKey[] = "q7Xe!Lw2#Rp9@Vt4$Zm8%Bn3^Kc6&Hj1*Fd5(Gs0)Yaw";
static_assert(sizeof(kDefaultScramblingKey) - 1 == 44, "the scrambling key has 44 characters");

QByteArray scramblingKey()
{
    const std::unique_ptr<QSettings> machine = ShareStore::openMachine();
    const QByteArray configured = machine->value(QStringLiteral("legacyLoginKey")).toString().toLatin1();
    return configured.isEmpty() ? QByteArray(kDefaultScramblingKey) : configured;
}

QByteArray scramble(QByteArray bytes)
{
    const QByteArray key = scramblingKey();
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ key[i % key.size()]);
    return bytes;
}

// The longest value the old form held (tokens and account names are far
// shorter). qUncompress allocates the size the data declares before it
// inflates, so a larger declared size is refused first.
constexpr quint32 kMaxOldValueBytes = 1 << 20;

quint32 declaredSize(const QByteArray& compressed)
{
    if (compressed.size() < 4)
        return 0;
    return qFromBigEndian<quint32>(compressed.constData());
}

// What the store holds under a value's key while the secret is in the keyring.
// Allocated, like the keys below: Qt's settings cache keeps what a store was
// given after this module is unloaded, so nothing of the module's constant
// data goes into a store.
const QString kInKeyring = QString::fromLatin1("keyring");

QString ownCopy(const QString& text)
{
    return QString(text.constData(), text.size());
}

void reportStatus(const QSettings& store, const char* operation)
{
    if (store.status() == QSettings::AccessError)
        qWarning().noquote() << operation << QStringLiteral(": AccessError");
    else if (store.status() == QSettings::FormatError)
        qWarning().noquote() << operation << QStringLiteral(": FormatError");
}

} // namespace

StoredLogins::StoredLogins(const QString& serviceId, platform::keychain::Keychain* keychain)
    : m_serviceId(serviceId)
    , m_keychain(keychain)
{
}

platform::keychain::Keychain& StoredLogins::keychain() const
{
    return m_keychain ? *m_keychain : platform::keychain::processKeychain();
}

QString StoredLogins::keychainService() const
{
    return QStringLiteral("Pebble Cord/extensions/") + m_serviceId;
}

QByteArray StoredLogins::encrypt(const QString& value)
{
    return scramble(qCompress(value.toUtf8()));
}

QString StoredLogins::decrypt(const QByteArray& stored)
{
    if (stored.isEmpty())
        return QString();
    const QByteArray compressed = scramble(stored);
    if (declaredSize(compressed) > kMaxOldValueBytes)
        return QString();
    const QByteArray plain = qUncompress(compressed);
    const int end = plain.indexOf('\0');
    return QString::fromUtf8(end < 0 ? plain : plain.left(end));
}

QString StoredLogins::getCryptedValue(const QString& key) const
{
    const std::unique_ptr<QSettings> store = ShareStore::open(m_serviceId);
    const QVariant held = store->value(key);
    if (held.type() == QVariant::ByteArray && !held.toByteArray().isEmpty()) {
        // Stored the old way: move it into the keyring, then erase it; when
        // the keyring refuses, the value stays where it is.
        QString value = decrypt(held.toByteArray());
        if (value.isEmpty())
            return value;
        if (keychain().write(keychainService(), key, value).ok()) {
            store->setValue(ownCopy(key), kInKeyring);
            platform::settings::commit(*store);
        } else {
            qWarning() << "getCryptedValue: the keyring refused a login value; it stays in the store";
        }
        return value;
    }
    const platform::keychain::Result found = keychain().read(keychainService(), key);
    return found.ok() ? found.secret : QString();
}

void StoredLogins::setCryptedValue(const QString& key, const QString& value)
{
    if (value.isEmpty()) {
        removeValue(key);
        return;
    }
    const std::unique_ptr<QSettings> store = ShareStore::open(m_serviceId);
    const platform::keychain::Result written = keychain().write(keychainService(), key, value);
    if (!written.ok()) {
        qWarning() << "setCryptedValue: the keyring refused the login value";
        return;
    }
    store->setValue(ownCopy(key), kInKeyring);
    store->sync();
    reportStatus(*store, "setCryptedValue");
}

void StoredLogins::removeValue(const QString& key)
{
    keychain().remove(keychainService(), key);
    const std::unique_ptr<QSettings> store = ShareStore::open(m_serviceId);
    store->remove(key);
    store->sync();
}

bool StoredLogins::keepLoginInfos() const
{
    return ShareStore::open(m_serviceId)->value(ShareStore::kKeepLoginInfos, false).toBool();
}

void StoredLogins::setKeepLoginInfos(bool keep)
{
    const std::unique_ptr<QSettings> store = ShareStore::open(m_serviceId);
    store->setValue(ownCopy(ShareStore::kKeepLoginInfos), keep);
    store->sync();
}

QStringList StoredLogins::serviceKeys() const
{
    QStringList keys = ShareStore::open(m_serviceId)->allKeys();
    ShareStore::removePluginKeys(keys);
    return keys;
}

void StoredLogins::signOut()
{
    const std::unique_ptr<QSettings> store = ShareStore::open(m_serviceId);
    QStringList keys = store->allKeys();
    ShareStore::removePluginKeys(keys);
    for (const QString& key : keys) {
        if (store->value(key).toString() == kInKeyring)
            keychain().remove(keychainService(), key);
        store->remove(key);
    }
    store->sync();
}
