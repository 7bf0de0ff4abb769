/*
 * Runs the server script with a fresh folder as its argument and takes the files there as the
 * record of requests. Requests reads the folder anew on each call, and ClearRequests empties it,
 * so no copy of the record is kept in the object.
 */
#include "support/http/HttpFixtureServer.h"
#include "support/http/FixtureScript.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

HttpFixtureServer::LogFolder::LogFolder()
{
    char pattern[] = "/tmp/sablix-http-XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("cannot make the request log folder");
    path = pattern;
}

HttpFixtureServer::LogFolder::~LogFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

HttpFixtureServer::HttpFixtureServer()
    : script(std::make_unique<FixtureScript>("http_server.py", std::vector<std::string>{logDir.path.string()}))
{
}

// Defined here, where FixtureScript is a complete type, as unique_ptr needs to delete it.
HttpFixtureServer::~HttpFixtureServer() = default;

int HttpFixtureServer::Port() const
{
    return script->Port();
}

std::vector<HttpFixtureServer::Recorded> HttpFixtureServer::Requests() const
{
    std::vector<std::filesystem::path> files;
    for (auto &entry : std::filesystem::directory_iterator(logDir.path))
        if (entry.path().extension() == ".req")
            files.push_back(entry.path());
    // Directory iteration has no set order, so the file names alone decide the order of the
    // result.
    std::sort(files.begin(), files.end());
    std::vector<Recorded> requests;
    for (auto &file : files)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        std::string bytes = content.str();
        std::string name = file.filename().string();
        // The connection number follows "-c" in the name: "7-c3.req" would give 3, as atoi stops
        // at the dot.
        requests.push_back({std::atoi(name.c_str() + name.find("-c") + 2), bytes});
    }
    return requests;
}

void HttpFixtureServer::ClearRequests() const
{
    for (auto &entry : std::filesystem::directory_iterator(logDir.path))
        std::filesystem::remove(entry.path());
}
