#pragma once
// What the updater's tests share: a loopback server of package files (tests/fixtures/update_server.py)
// that the HTTP layer reaches as its proxy, packages made and signed on the spot, and a private folder.
//
// The signing key is the test build's: CMake makes the pair once per build folder, and the key library
// the tests link trusts its public half (SABLIX_UPDATE_TEST_KEY names the private half's PEM file).
#include "client/Client.h"
#include "client/Http.h"
#include "support/http/FixtureScript.h"

#include <bzlib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace updatetest
{
inline std::string ReadAll(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        bytes.append(chunk, size_t(in.gcount()));
    return bytes;
}

inline void WriteAll(const std::filesystem::path &path, const std::string &bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// "DeVU", the declared size, then the program compressed with bzip2.
inline std::string Package(const std::string &program, uint32_t declared)
{
    std::vector<char> stream(program.size() + program.size() / 100 + 700);
    unsigned int length = (unsigned int)stream.size();
    if (BZ2_bzBuffToBuffCompress(stream.data(), &length, const_cast<char *>(program.data()),
                                 (unsigned int)program.size(), 9, 0, 0) != BZ_OK)
        throw std::runtime_error("bzip2 failed");
    std::string package = "DeVU";
    for (int i = 0; i < 4; ++i)
        package.push_back(char(declared >> (8 * i) & 0xFF));
    return package + std::string(stream.data(), length);
}

inline std::string Package(const std::string &program)
{
    return Package(program, uint32_t(program.size()));
}

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// The key the test build trusts.
inline Key TrustedKey()
{
    std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(SABLIX_UPDATE_TEST_KEY, "r"), &std::fclose);
    if (!file)
        throw std::runtime_error("the test key is missing");
    return Key(PEM_read_PrivateKey(file.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
}

// A key nobody trusts.
inline Key StrangerKey()
{
    return Key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free);
}

// The signature over the package followed by the build number in decimal.
inline std::string Sign(const std::string &package, int build, EVP_PKEY *key)
{
    std::string message = package + std::to_string(build);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    std::string signature(64, '\0');
    size_t length = signature.size();
    if (EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key) != 1 ||
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char *>(signature.data()), &length,
                       reinterpret_cast<const unsigned char *>(message.data()), message.size()) != 1)
        throw std::runtime_error("signing failed");
    return signature;
}

inline std::filesystem::path MakeTemporaryFolder(const char *prefix)
{
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

// One server for the whole test program; the HTTP layer sends every request to it as its proxy, so the
// program's own update address ends up here. Files go under Folder(), where the update host keeps its
// packages; every request line it received is in RequestLines().
class PackageServer
{
public:
    static PackageServer &Instance()
    {
        static PackageServer server;
        return server;
    }

    // The update host's package folder: "/SBX", whatever the host is named.
    std::filesystem::path Folder() const { return root / "SBX"; }
    // The request lines in the order they came, e.g. "GET http://host/SBX/a.devu HTTP/1.1" (proxy form).
    std::vector<std::string> RequestLines() const
    {
        std::vector<std::string> lines;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::filesystem::path Root() const { return root; }
    std::string HostPort() const { return "127.0.0.1:" + std::to_string(port); }

    // The package at file (a path from "/") and, when the signature is not empty, file + ".sig".
    void Serve(const std::string &file, const std::string &package, const std::string &signature) const
    {
        WriteAll(Folder() / file.substr(1), package);
        std::filesystem::remove(Folder() / (file.substr(1) + ".sig"));
        if (!signature.empty())
            WriteAll(Folder() / (file.substr(1) + ".sig"), signature);
    }

private:
    PackageServer()
    {
        root = MakeTemporaryFolder("sablix-update-server");
        log = root.string() + ".log";
        script = std::make_unique<FixtureScript>("update_server.py", std::vector<std::string>{root.string(), log});
        port = script->Port();
        HttpInit(HostPort().c_str());
    }
    ~PackageServer()
    {
        script.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
        std::filesystem::remove(log, ignored);
    }

    std::filesystem::path root;
    std::string log;
    std::unique_ptr<FixtureScript> script;
    int port = 0;
};

// The client's offer, as a start-up reply of the update host would make it.
inline void Offer(const std::string &file, int build)
{
    std::string reply = "{\"Updates\": {\"Stable\": {\"Build\": " + std::to_string(build) + ", \"File\": \"" + file + "\"}}}";
    Client::Instance().ApplyStartupReply(reply.data(), reply.size(), false);
}
}
