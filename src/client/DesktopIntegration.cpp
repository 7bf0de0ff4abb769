#include "DesktopIntegration.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "Client.h"
#include "DesktopIcons.h"
#include "core/Platform.h"

extern char **environ;

namespace
{
struct Entry
{
    const char *name;
    ByteString bytes;
};

// The executable as one shell word between single quotes, each quote inside written as '\''.
ByteString Quoted(const ByteString &path)
{
    ByteString quoted = "'";
    for (char c : path)
    {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted.push_back(c);
    }
    return quoted + "'";
}

// A '%' in an Exec value starts a field code; a literal one is written twice.
ByteString ExecValue(const ByteString &quotedPath)
{
    ByteString escaped = quotedPath;
    escaped.Substitute("%", "%%");
    return escaped;
}

ByteString HandlerEntry(const char *mimeType, const ByteString &exec, const char *argument, const ByteString &directory)
{
    return ByteString("[Desktop Entry]\n") + "Type=Application\n" + "Name=Sablix\n" + "Comment=Physics sandbox game\n" +
           "MimeType=" + mimeType + ";\n" + "NoDisplay=true\n" + "Categories=Game;Simulation\n" + "Icon=sablix.png\n" +
           "Exec=" + exec + " " + argument + "\n" + "Path=" + directory + "\n";
}

ByteString MenuEntry(const ByteString &exec, const ByteString &directory)
{
    return ByteString("[Desktop Entry]\n") + "Version=1.0\n" + "Encoding=UTF-8\n" + "Name=Sablix\n" +
           "Type=Application\n" + "Comment=Physics sandbox game\n" + "Categories=Game;Simulation\n" +
           "Icon=sablix.png\n" + "Exec=" + exec + "\n" + "Path=" + directory + "\n";
}

const char *const mimePackage = "<?xml version=\"1.0\"?>\n"
                                "\t<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                                "\t<mime-type type=\"application/vnd.sablix.save\">\n"
                                "\t\t<comment>Sablix save</comment>\n"
                                "\t\t<glob pattern=\"*.kvs\"/>\n"
                                "\t\t<glob pattern=\"*.stm\"/>\n"
                                "\t</mime-type>\n"
                                "</mime-info>\n";

class PrivateDirectory
{
public:
    PrivateDirectory()
    {
        char pattern[] = "/tmp/sablix-desktop-XXXXXX";
        if (!mkdtemp(pattern)) // made with mode 0700
            return;
        path = pattern;
        fd = open(pattern, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    ~PrivateDirectory()
    {
        for (const ByteString &name : written)
            unlinkat(fd, name.c_str(), 0);
        if (fd >= 0)
            close(fd);
        if (!path.empty())
            rmdir(path.c_str());
    }
    PrivateDirectory(const PrivateDirectory &) = delete;
    PrivateDirectory &operator=(const PrivateDirectory &) = delete;

    bool Good() const { return fd >= 0; }

    bool Write(const char *name, const void *data, size_t size)
    {
        int file = openat(fd, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (file < 0)
            return false;
        written.push_back(name);
        const char *bytes = static_cast<const char *>(data);
        bool good = true;
        for (size_t done = 0; good && done < size;)
        {
            ssize_t wrote = write(file, bytes + done, size - done);
            if (wrote < 0 && errno == EINTR)
                continue;
            good = wrote > 0;
            if (good)
                done += size_t(wrote);
        }
        return close(file) == 0 && good;
    }
    bool Write(const char *name, const ByteString &text) { return Write(name, text.data(), text.size()); }

    // Deletes the files in the order given; the directory goes with the object.
    void Remove(const std::vector<const char *> &names)
    {
        for (const char *name : names)
            unlinkat(fd, name, 0);
        written.clear();
    }

    ByteString File(const char *name) const { return path + "/" + name; }

private:
    ByteString path;
    int fd = -1;
    std::vector<ByteString> written;
};

// Runs the program found on the search path with these arguments, no shell between, and waits for it.
bool Run(std::vector<ByteString> arguments)
{
    std::vector<char *> argv;
    for (ByteString &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}

bool InstallDesktopIntegration(const ByteString &executable)
{
    if (executable.empty())
        return false;
    for (char c : executable)
        if ((unsigned char)c < 0x20 || c == 0x7f)
            return false;
    size_t slash = executable.rfind('/');
    ByteString directory = slash == ByteString::npos ? ByteString() : executable.substr(0, slash);
    ByteString exec = ExecValue(Quoted(executable));

    PrivateDirectory files;
    if (!files.Good())
        return false;
    bool allGood = true;
    auto run = [&](std::vector<ByteString> arguments) { allGood = Run(std::move(arguments)) && allGood; };

    if (!files.Write("sablix-save.xml", ByteString(mimePackage)) ||
        !files.Write("sablix-sbx-sbxsave.desktop",
                     HandlerEntry("x-scheme-handler/sbxsave", exec, "sbxsave %u", directory)))
        return false;
    run({"xdg-desktop-menu", "install", files.File("sablix-sbx-sbxsave.desktop")});

    if (!files.Write("sablix-sbx-open.desktop",
                     HandlerEntry("application/vnd.sablix.save", exec, "open %f", directory)))
        return false;
    run({"xdg-mime", "install", files.File("sablix-save.xml")});
    run({"xdg-desktop-menu", "install", files.File("sablix-sbx-open.desktop")});

    if (!files.Write("sablix-sbx.desktop", MenuEntry(exec, directory)))
        return false;
    run({"xdg-desktop-menu", "install", files.File("sablix-sbx.desktop")});

    if (!files.Write("sablix-save-32.png", DesktopIcons::saveIcon32, DesktopIcons::saveIcon32Size) ||
        !files.Write("sablix-save-16.png", DesktopIcons::saveIcon16, DesktopIcons::saveIcon16Size) ||
        !files.Write("sablix.png", DesktopIcons::programIcon48, DesktopIcons::programIcon48Size))
        return false;
    run({"xdg-icon-resource", "install", "--noupdate", "--context", "mimetypes", "--size", "32",
         files.File("sablix-save-32.png"), "application-vnd.sablix.save"});
    run({"xdg-icon-resource", "install", "--noupdate", "--context", "mimetypes", "--size", "16",
         files.File("sablix-save-16.png"), "application-vnd.sablix.save"});
    run({"xdg-icon-resource", "install", "--noupdate", "--novendor", "--size", "48", files.File("sablix.png")});
    run({"xdg-icon-resource", "forceupdate"});
    run({"xdg-mime", "default", "sablix-sbx-open.desktop", "application/vnd.sablix.save"});
    run({"xdg-mime", "default", "sablix-sbx-sbxsave.desktop", "x-scheme-handler/sbxsave"});

    files.Remove({"sablix.png", "sablix-save-32.png", "sablix-save-16.png", "sablix-save.xml", "sablix-sbx.desktop",
                  "sablix-sbx-open.desktop", "sablix-sbx-sbxsave.desktop"});
    return allGood;
}

bool Client::InstallDesktopIntegration()
{
    return ::InstallDesktopIntegration(Platform::ExecutableName());
}
