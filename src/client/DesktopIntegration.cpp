/*
 * Registers the program with the Linux desktop by writing desktop entries, a MIME description and
 * icons into a private temporary folder and handing them to the xdg command-line tools. Each file
 * has to exist before the command that reads it, and the folder is emptied only after the last
 * command. A file that cannot be written ends the work at once, whereas a failed command is only
 * recorded and the rest still run. Both kinds of failure gather in one object, whose joined text
 * becomes the result.
 */
#include "DesktopIntegration.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "Client.h"
#include "DesktopIcons.h"
#include "core/Platform.h"

namespace
{
// The executable as one shell word between single quotes, each quote inside written as '\''.
ByteString Quoted(const ByteString &path)
{
    // For example /opt/it's becomes '/opt/it'\''s': the quote closes, an escaped quote follows,
    // and the quoting opens again.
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

// The argument is added after exec has had its '%' doubled, so its own field code stays live:
// "open %f" receives the file and "sbxsave %u" the link. NoDisplay keeps these handlers out of the
// menus.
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

// The type name here must match the one in the handler entry and in the xdg-mime default call; the
// icon name is the same with '-' in place of '/'.
const char *const mimePackage = "<?xml version=\"1.0\"?>\n"
                                "\t<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                                "\t<mime-type type=\"application/vnd.sablix.save\">\n"
                                "\t\t<comment>Sablix save</comment>\n"
                                "\t\t<glob pattern=\"*.kvs\"/>\n"
                                "\t\t<glob pattern=\"*.stm\"/>\n"
                                "\t</mime-type>\n"
                                "</mime-info>\n";

// strerrordesc_np returns null for an unknown error number, in which case the text goes without a
// reason.
ByteString WithReason(const ByteString &what, int error)
{
    const char *reason = strerrordesc_np(error);
    return reason ? what + " (" + reason + ")" : what;
}

// Owns a temporary folder and the files written into it. Callers check Good() before writing;
// files are created and deleted relative to the open descriptor, and path serves for the names
// given to other programs.
class PrivateDirectory
{
public:
    PrivateDirectory()
    {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/sablix-desktop-XXXXXX";
        if (!mkdtemp(pattern)) // made with mode 0700
        {
            problem = WithReason("no private temporary folder could be made", errno);
            return;
        }
        path = pattern;
        fd = open(pattern, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            problem = WithReason("no private temporary folder could be made", errno);
    }
    ~PrivateDirectory()
    {
        // Files go first, since rmdir removes only an empty folder. If the open failed, written is
        // empty and just the folder is removed.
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
    // What failed last, in words for the user.
    const ByteString &Problem() const { return problem; }

    bool Write(const char *name, const void *data, size_t size)
    {
        // O_EXCL makes an existing name an error, so each name can be written once per folder.
        int file = openat(fd, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (file < 0)
            return Failed(name, errno);
        // Recorded before the content is written, so that a half-written file is cleaned up as
        // well.
        written.push_back(name);
        const char *bytes = static_cast<const char *>(data);
        bool good = true;
        // write may take less than it was offered: if 600 of 1000 bytes go through, the next round
        // offers the remaining 400. An interrupted call is retried, and a result of 0 is reported
        // as a full disk to avoid looping forever.
        for (size_t done = 0; good && done < size;)
        {
            ssize_t wrote = write(file, bytes + done, size - done);
            if (wrote < 0 && errno == EINTR)
                continue;
            good = wrote > 0;
            if (good)
                done += size_t(wrote);
            else
                Failed(name, wrote < 0 ? errno : ENOSPC);
        }
        // A failing close can reveal a late write error. It is reported only when no earlier
        // failure has set the problem text.
        if (close(file) != 0 && good)
            good = Failed(name, errno);
        return good;
    }
    bool Write(const char *name, const ByteString &text) { return Write(name, text.data(), text.size()); }

    // Deletes the files in the order given; the directory goes with the object.
    void Remove(const std::vector<const char *> &names)
    {
        // The list must name every file written: clearing written leaves the destructor nothing to
        // delete, and rmdir fails on a folder that still holds one.
        for (const char *name : names)
            unlinkat(fd, name, 0);
        written.clear();
    }

    ByteString File(const char *name) const { return path + "/" + name; }

private:
    bool Failed(const char *name, int error)
    {
        problem = WithReason(ByteString("the file ") + name + " could not be written", error);
        return false;
    }

    ByteString path;
    int fd = -1;
    ByteString problem;
    std::vector<ByteString> written;
};

// The failures of the commands, each distinct one once.
class Failures
{
public:
    // A command is named by its program, and by its first argument too once it ran (which of the
    // program's operations failed).
    void Run(const std::vector<ByteString> &arguments)
    {
        // A failed "xdg-mime install ..." is named "xdg-mime install", but just "xdg-mime" if it
        // never started, which lets Add fold repeated failures to start into one.
        Platform::ProgramRun run = Platform::RunProgram(arguments);
        if (run.Succeeded())
            return;
        ByteString command = arguments[0];
        if (run.Started() && arguments.size() > 1)
            command += " " + arguments[1];
        Add(Platform::DescribeFailure(command, run));
    }
    void Add(const ByteString &problem)
    {
        for (const ByteString &known : problems)
            if (known == problem)
                return;
        problems.push_back(problem);
    }
    DesktopInstallResult Result() const
    {
        DesktopInstallResult result;
        result.installed = problems.empty();
        // Two problems a and b come out as "a; b"; installed is true only when there are none.
        for (const ByteString &problem : problems)
            result.problem += (result.problem.empty() ? "" : "; ") + problem;
        return result;
    }

private:
    std::vector<ByteString> problems;
};
}

DesktopInstallResult InstallDesktopIntegration(const ByteString &executable)
{
    Failures failures;
    // Goes through failures, so an early return also reports the commands that failed before it.
    // What earlier commands installed stays in place.
    auto refuse = [&failures](const ByteString &problem) {
        failures.Add(problem);
        return failures.Result();
    };
    if (executable.empty())
        return refuse("the program's own path could not be read");
    // A line break in the path would end the Exec or Path line and begin another key. The cast
    // keeps UTF-8 bytes from 0x80 up from counting as negative where char is signed.
    for (char c : executable)
        if ((unsigned char)c < 0x20 || c == 0x7f)
            return refuse("the program's path holds a control character");
    // "/opt/sablix/run" gives the working directory "/opt/sablix".
    size_t slash = executable.rfind('/');
    ByteString directory = slash == ByteString::npos ? ByteString() : executable.substr(0, slash);
    ByteString exec = ExecValue(Quoted(executable));

    PrivateDirectory files;
    if (!files.Good())
        return refuse(files.Problem());
    auto run = [&failures](const std::vector<ByteString> &arguments) { failures.Run(arguments); };

    if (!files.Write("sablix-save.xml", ByteString(mimePackage)) ||
        !files.Write("sablix-sbx-sbxsave.desktop",
                     HandlerEntry("x-scheme-handler/sbxsave", exec, "sbxsave %u", directory)))
        return refuse(files.Problem());
    run({"xdg-desktop-menu", "install", files.File("sablix-sbx-sbxsave.desktop")});

    if (!files.Write("sablix-sbx-open.desktop",
                     HandlerEntry("application/vnd.sablix.save", exec, "open %f", directory)))
        return refuse(files.Problem());
    run({"xdg-mime", "install", files.File("sablix-save.xml")});
    run({"xdg-desktop-menu", "install", files.File("sablix-sbx-open.desktop")});

    if (!files.Write("sablix-sbx.desktop", MenuEntry(exec, directory)))
        return refuse(files.Problem());
    run({"xdg-desktop-menu", "install", files.File("sablix-sbx.desktop")});

    if (!files.Write("sablix-save-32.png", DesktopIcons::saveIcon32, DesktopIcons::saveIcon32Size) ||
        !files.Write("sablix-save-16.png", DesktopIcons::saveIcon16, DesktopIcons::saveIcon16Size) ||
        !files.Write("sablix.png", DesktopIcons::programIcon48, DesktopIcons::programIcon48Size))
        return refuse(files.Problem());
    // --noupdate puts off the icon cache refresh, so the single forceupdate below covers all three
    // icons.
    run({"xdg-icon-resource", "install", "--noupdate", "--context", "mimetypes", "--size", "32",
         files.File("sablix-save-32.png"), "application-vnd.sablix.save"});
    run({"xdg-icon-resource", "install", "--noupdate", "--context", "mimetypes", "--size", "16",
         files.File("sablix-save-16.png"), "application-vnd.sablix.save"});
    // --novendor allows a name without a vendor prefix; the desktop entries refer to this icon as
    // sablix.png.
    run({"xdg-icon-resource", "install", "--noupdate", "--novendor", "--size", "48", files.File("sablix.png")});
    run({"xdg-icon-resource", "forceupdate"});
    // The defaults name the entries by file name, not by path, so they follow the installation of
    // both handlers.
    run({"xdg-mime", "default", "sablix-sbx-open.desktop", "application/vnd.sablix.save"});
    run({"xdg-mime", "default", "sablix-sbx-sbxsave.desktop", "x-scheme-handler/sbxsave"});

    files.Remove({"sablix.png", "sablix-save-32.png", "sablix-save-16.png", "sablix-save.xml", "sablix-sbx.desktop",
                  "sablix-sbx-open.desktop", "sablix-sbx-sbxsave.desktop"});
    return failures.Result();
}

DesktopInstallResult Client::InstallDesktopIntegration()
{
    // The leading :: is needed, as the plain name would find this member function, which takes no
    // argument.
    return ::InstallDesktopIntegration(Platform::ExecutableName());
}
