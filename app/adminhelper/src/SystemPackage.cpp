/*
 * Installs a signed package by working on copies only. Package and signature are copied into a
 * private folder, the copy is verified with the public key from the machine's settings, and that
 * same copy is passed to the installer. The order matters: verifying the caller's file and copying
 * it afterwards would let it change in between. Each step reports trouble by throwing, which skips
 * the later steps and lets the folder's destructor clean up.
 */
#include "SystemPackage.h"

#include "HelperErrors.h"

#include "veneer/ConfigBase.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace adminhelper {

namespace {

// 4 GiB; the shift is done in off_t because 4 << 30 does not fit a 32-bit int.
constexpr off_t kMaxPackageBytes = off_t(4) << 30;
// 16 KiB, which bounds what readAll later holds in memory.
constexpr off_t kMaxSignatureBytes = 16 << 10;
const char* const kDpkg = "/usr/bin/dpkg";

// The machine's updater settings, read where the program keeps them.
class MachineUpdaterSettings : public pb_utilities::ConfigBase {
public:
    MachineUpdaterSettings()
        : ConfigBase(true)
    {
        setGroup(QStringLiteral("Updater"));
    }
    QByteArray updatePublicKey() const { return get(key(), true).toString().toLatin1(); }
    pb_utilities::PropertyMap propertyMap() const override { return {{key().first, key().second}}; }

private:
    static const pb_utilities::ConfigKey& key()
    {
        static const pb_utilities::ConfigKey updatePublicKey{QStringLiteral("updatePublicKey"),
            pb_utilities::ConfigProperty(QString(), {QVariant(), QVariant()}, 1)};
        return updatePublicKey;
    }
};

// A folder of the helper's own, removed with what it holds when it goes.
class PrivateFolder {
public:
    // Elevated, the base is a fixed path and TMPDIR is not consulted. If the constructor throws,
    // the destructor does not run.
    explicit PrivateFolder(bool elevated)
    {
        std::string base = "/var/cache/quillpad";
        if (!elevated) {
            const char* tmp = std::getenv("TMPDIR");
            base = tmp && *tmp ? tmp : "/tmp";
        } else if (::mkdir(base.c_str(), 0700) != 0 && errno != EEXIST) {
            failWithErrno("cannot make " + base);
        }
        // An existing base is accepted by mkdir above, so it is judged here. lstat makes a
        // symbolic link fail the folder test, and elevated the base must belong to root with no
        // write bit for group or others: mode 0755 passes, 0775 does not (0775 & 022 is 020).
        struct stat info { };
        if (::lstat(base.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)
            || (elevated && (info.st_uid != 0 || (info.st_mode & 022) != 0)))
            throw Failure("the folder " + base + " is not the helper's own");
        std::string pattern = base + "/quillpad-package-XXXXXX";
        // mkdtemp replaces the X's inside the string and makes the folder with mode 0700.
        if (::mkdtemp(pattern.data()) == nullptr)
            failWithErrno("cannot make a private folder in " + base);
        m_path = pattern;
    }
    ~PrivateFolder()
    {
        // The files go first because rmdir removes only an empty folder. Errors are ignored, as a
        // listed file may never have been made.
        for (const std::string& file : m_files)
            ::unlink(file.c_str());
        ::rmdir(m_path.c_str());
    }
    // Only notes the path and creates nothing. Every file put into the folder must get its path
    // here, or the destructor leaves both file and folder behind; noting it beforehand also covers
    // a copy that breaks off halfway.
    std::string file(const std::string& name)
    {
        m_files.push_back(m_path + "/" + name);
        return m_files.back();
    }

private:
    std::string m_path;
    std::vector<std::string> m_files;
};

// Keep it where it is opened: it can be copied, and each copy would close the same number.
struct Fd {
    int fd;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Copies a regular file (never through a symbolic link) into the private
// folder. Opened without blocking, so that a FIFO or a device named in its
// place cannot hold the helper up before the check refuses it.
void copyIn(const std::string& source, const std::string& target, off_t limit)
{
    Fd in{::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK)};
    if (in.fd < 0)
        throw Refusal("cannot open " + source);
    struct stat info { };
    // Asked of the open descriptor and not of the path, so the answer is about the very file that
    // is read below.
    if (::fstat(in.fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > limit)
        throw Refusal(source + " is not a regular file of an acceptable size");
    // With the file known to be regular, reads may go back to blocking mode.
    const int flags = ::fcntl(in.fd, F_GETFL);
    if (flags < 0 || ::fcntl(in.fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        failWithErrno("cannot read " + source);
    // O_EXCL makes this fail if the name already exists, and mode 0600 keeps the copy to the
    // helper's user.
    Fd out{::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)};
    if (out.fd < 0)
        failWithErrno("cannot make " + target);
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = ::read(in.fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            failWithErrno("cannot read " + source);
        if (got == 0)
            break;
        // write may take less than it was given: if 65536 bytes were read and 4096 written, the
        // next round offers the remaining 61440.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out.fd, buffer.data() + done, size_t(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                failWithErrno("cannot write " + target);
            done += put;
        }
    }
    // Write errors the system has held back come out here, before the copy is verified.
    if (::fsync(out.fd) != 0)
        failWithErrno("cannot write " + target);
}

std::vector<unsigned char> readAll(const std::string& path)
{
    Fd in{::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
    if (in.fd < 0)
        failWithErrno("cannot open " + path);
    std::vector<unsigned char> bytes;
    unsigned char buffer[4096];
    ssize_t got;
    while ((got = ::read(in.fd, buffer, sizeof buffer)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    return bytes;
}

// Returns normally only when the signature matches; every other outcome throws. A missing or
// unreadable key is a Refusal, so a machine without a key installs nothing.
void verify(const std::string& package, const std::string& signature, const QByteArray& keyPem)
{
    if (keyPem.isEmpty())
        throw Refusal("no update key is configured on this machine");
    // The BIO reads keyPem's own bytes without copying them, so keyPem must outlive it.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(keyPem.constData(), keyPem.size()), BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr, EVP_PKEY_free);
    if (!key)
        throw Refusal("the machine's update key cannot be read");
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // The hash is fixed to SHA-256 here, while the signature algorithm follows from the type of
    // the key.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1)
        throw Failure("cannot check signatures");
    Fd in{::open(package.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
    if (in.fd < 0)
        failWithErrno("cannot open " + package);
    std::vector<unsigned char> buffer(1 << 16);
    ssize_t got;
    while ((got = ::read(in.fd, buffer.data(), buffer.size())) > 0)
        if (EVP_DigestVerifyUpdate(ctx.get(), buffer.data(), size_t(got)) != 1)
            throw Failure("cannot check signatures");
    // The loop ends on an error as well as at the end of the file, and only this test tells them
    // apart.
    if (got < 0)
        failWithErrno("cannot read " + package);
    const std::vector<unsigned char> expected = readAll(signature);
    // Only 1 means a match. A mismatch gives 0 and other errors may give a negative value, so
    // testing for "not zero" would let errors through.
    if (expected.empty() || EVP_DigestVerifyFinal(ctx.get(), expected.data(), expected.size()) != 1)
        throw Refusal("the package's signature does not verify against the machine's update key");
}

void runInstaller(bool elevated, const std::string& package)
{
    std::string program = kDpkg;
    if (!elevated) {
        // The variable is looked at only without elevation; elevated, the program is always kDpkg.
        const char* standIn = std::getenv("QP_SYSTEM_PACKAGE_INSTALLER");
        if (standIn && *standIn)
            program = standIn;
    }
    std::vector<std::string> arguments = {program, "-i", package};
    std::vector<char*> argv;
    // argv points into the strings of arguments, which must stay unchanged until the child has
    // started. The extra slot is for the closing null pointer.
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (const int error = ::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
        error != 0) {
        // posix_spawn returns its error and need not set errno, which failWithErrno reads.
        errno = error;
        failWithErrno("cannot start " + program);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            failWithErrno("cannot wait for " + program);
    // A child ended by a signal is reported the way a shell does it: signal 9 gives 128 + 9 = 137.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw Failure("the package installer ended with code "
            + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)));
}

} // namespace

void installSystemPackage(bool elevated, const std::string& package, const std::string& signature)
{
    // Declared first so that it outlives the installer run and is removed on every way out,
    // exceptions included.
    PrivateFolder folder(elevated);
    // The copies have fixed names, so nothing of the caller's path reaches the installer's command
    // line.
    const std::string packageCopy = folder.file("update.deb");
    const std::string signatureCopy = folder.file("update.deb.sig");
    copyIn(package, packageCopy, kMaxPackageBytes);
    copyIn(signature, signatureCopy, kMaxSignatureBytes);
    QByteArray key;
    try {
        key = MachineUpdaterSettings().updatePublicKey();
    } catch (const std::exception& error) {
        throw Failure(std::string("cannot read the machine's update key: ") + error.what());
    }
    verify(packageCopy, signatureCopy, key);
    runInstaller(elevated, packageCopy);
}

} // namespace adminhelper
