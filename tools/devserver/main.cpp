// The services' development server: serves the two configuration documents, the time text,
// the install count and downloads on 127.0.0.1, on a port chosen at start and printed.
//
//   devserver [--docs DIR] [--files DIR] [--port N] [--port-file FILE] [--daemon]
//             [--idle-exit SECONDS]
//   devserver --stop PORT_FILE
//
// Paths (under any root "/m/FLAGS" too, see below); "@SERVER@" in the served documents becomes
// this server's root, so their links lead back here:
//   /                    "ok" (the reachability check)
//   /CommonData.json     DIR/CommonData.txt       /BaseData.json   DIR/BaseData.txt
//   /time.php            the time text "D-M-YYYY#h:m:s" of now (UTC)
//   /installcount.php    counts the request, answers the count so far
//   /files/NAME          a download from the files folder (NAME: letters, digits, "._-")
//   /bytes/N             N bytes (at most 16 MiB) that are no image: an oversized download
// A root "/m/FLAGS" makes the paths under it misbehave, so each test picks its own server
// behaviour with the root it gives the game. FLAGS is a comma-separated list of KEY=MODE with
// KEY one of root, CommonData, BaseData, time, installcount, files, and MODE one of
//   500      answer 500 with a short body
//   slow     answer after 30 s (slowN: after N seconds)
//   cut      promise a longer body than sent, then close
//   badjson  answer 200 with text that is not JSON
// plus timetext=TEXT (the time text to serve, %XX-escaped: "5-1-2027%2323:59:58") and
// docs=NAME (serve the documents of DIR/NAME: another document set for one test).
//
// Only 127.0.0.1 is bound. --daemon forks, writes the port to --port-file once listening
// (with the daemon's pid on a second line) and returns; --stop reads that file and ends the
// daemon. A daemon with no request for --idle-exit seconds (default 900) ends by itself.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::string gDocs = "content/services";
std::string gFiles;
int gPort = 0;
std::atomic<long> gLastRequest{0};
std::mutex gCountLock;
std::map<std::string, int> gInstallCounts; // per root, so parallel tests do not mix

long Now() {
    return static_cast<long>(std::time(nullptr));
}

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    return true;
}

bool SafeName(const std::string& n) {
    if (n.empty() || n.size() > 128 || n[0] == '.') return false;
    for (char c : n)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-')
            return false;
    return true;
}

std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() &&
            std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

void SendAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

void Answer(int fd, int status, const std::string& type, const std::string& body,
            size_t promisedLength = 0) {
    const char* reason = status == 200   ? "OK"
                         : status == 404 ? "Not Found"
                         : status == 400 ? "Bad Request"
                                         : "Internal Server Error";
    std::string head =
        "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n" + "Content-Type: " + type +
        "\r\nContent-Length: " + std::to_string(promisedLength ? promisedLength : body.size()) +
        "\r\nConnection: close\r\n\r\n";
    SendAll(fd, head + body);
}

std::string TimeText() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d-%d-%d#%d:%d:%d", tm.tm_mday, tm.tm_mon + 1,
                  tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

void Handle(int fd) {
    gLastRequest = Now();
    std::string req;
    char buf[4096];
    while (req.find("\r\n\r\n") == std::string::npos && req.size() < 16384) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        req.append(buf, static_cast<size_t>(n));
    }
    std::istringstream line(req.substr(0, req.find("\r\n")));
    std::string method, target;
    line >> method >> target;
    if (method != "GET" || target.empty() || target[0] != '/') {
        Answer(fd, 400, "text/plain", "bad request\n");
        ::close(fd);
        return;
    }
    target = target.substr(0, target.find('?'));

    // Behaviour flags from a "/m/FLAGS" root.
    std::map<std::string, std::string> flags;
    std::string root;
    if (target.rfind("/m/", 0) == 0) {
        const size_t end = target.find('/', 3);
        const std::string list =
            target.substr(3, end == std::string::npos ? std::string::npos : end - 3);
        root = target.substr(0, end == std::string::npos ? target.size() : end);
        target = end == std::string::npos ? "/" : target.substr(end);
        std::stringstream ss(list);
        for (std::string item; std::getline(ss, item, ',');) {
            const size_t eq = item.find('=');
            if (eq != std::string::npos) flags[item.substr(0, eq)] = Unescape(item.substr(eq + 1));
        }
    }

    std::string key, type = "application/json", body;
    int status = 200;
    if (target == "/") {
        key = "root";
        type = "text/plain";
        body = "ok\n";
    } else if (target == "/CommonData.json" || target == "/BaseData.json") {
        key = target == "/CommonData.json" ? "CommonData" : "BaseData";
        // docs=NAME serves the document set of the folder DIR/NAME instead.
        std::string dir = gDocs;
        if (flags.count("docs") && SafeName(flags["docs"])) dir += "/" + flags["docs"];
        if (!ReadFile(dir + "/" + key + ".txt", body)) status = 404, body = "no document\n";
        // Links in the served documents point back at this server (and its root's flags).
        for (size_t at; (at = body.find("@SERVER@")) != std::string::npos;)
            body.replace(at, 8, "http://127.0.0.1:" + std::to_string(gPort) + root);
    } else if (target == "/time.php") {
        key = "time";
        type = "text/plain";
        body = flags.count("timetext") ? flags["timetext"] : TimeText();
    } else if (target == "/installcount.php") {
        key = "installcount";
        type = "text/plain";
        std::lock_guard<std::mutex> lock(gCountLock);
        body = std::to_string(++gInstallCounts[root]);
    } else if (target.rfind("/files/", 0) == 0 && !gFiles.empty()) {
        key = "files";
        type = "application/octet-stream";
        const std::string name = target.substr(7);
        if (!SafeName(name) || !ReadFile(gFiles + "/" + name, body))
            status = 404, body = "no file\n";
    } else if (target.rfind("/bytes/", 0) == 0) {
        key = "files";
        type = "application/octet-stream";
        const long n = std::atol(target.c_str() + 7);
        body.assign(static_cast<size_t>(std::max(0L, std::min(n, 16L << 20))), 'x');
    } else {
        status = 404;
        type = "text/plain";
        body = "not found\n";
    }

    const std::string mode = key.empty() || !flags.count(key) ? "ok" : flags[key];
    if (mode.rfind("slow", 0) == 0) {
        int seconds = 30;
        if (mode.size() > 4) seconds = std::atoi(mode.c_str() + 4);
        std::this_thread::sleep_for(std::chrono::seconds(std::max(0, std::min(seconds, 600))));
    }
    if (mode == "500") {
        Answer(fd, 500, "text/plain", "server error\n");
    } else if (mode == "cut") {
        Answer(fd, status, type, body.substr(0, body.size() / 2), body.size() + 100);
    } else if (mode == "badjson") {
        Answer(fd, 200, type, "{\"MenuAds\": [2, 0], \"version\": {\"armv7\": ");
    } else {
        Answer(fd, status, type, body);
    }
    ::close(fd);
}

bool WritePortFile(const std::string& path, int port) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp);
        if (!f) return false;
        f << port << "\n" << ::getpid() << "\n";
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

int Stop(const std::string& portFile) {
    // Already stopped (a repeated test run stops the fixture's server more than once): nothing
    // to do. A file that is there but unreadable is still an error.
    struct stat st;
    if (::stat(portFile.c_str(), &st) != 0) {
        std::printf("devserver: %s is gone; no server to stop\n", portFile.c_str());
        return 0;
    }
    std::ifstream f(portFile);
    int port = 0;
    long pid = 0;
    if (!(f >> port >> pid) || pid <= 1) {
        std::fprintf(stderr, "devserver: %s names no running server\n", portFile.c_str());
        return 1;
    }
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    std::remove(portFile.c_str());
    std::printf("devserver on port %d stopped\n", port);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    int port = 0;
    std::string portFile;
    bool daemon = false;
    long idleExit = 900;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "devserver: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--docs")
            gDocs = next();
        else if (a == "--files")
            gFiles = next();
        else if (a == "--port")
            port = std::atoi(next().c_str());
        else if (a == "--port-file")
            portFile = next();
        else if (a == "--daemon")
            daemon = true;
        else if (a == "--idle-exit")
            idleExit = std::atol(next().c_str());
        else if (a == "--stop")
            return Stop(next());
        else {
            std::fprintf(stderr,
                         "usage: devserver [--docs DIR] [--files DIR] [--port N] "
                         "[--port-file FILE] [--daemon] [--idle-exit SECONDS] | --stop FILE\n");
            return 2;
        }
    }
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(s, 64) != 0) {
        std::fprintf(stderr, "devserver: cannot listen on 127.0.0.1:%d: %s\n", port,
                     std::strerror(errno));
        return 1;
    }
    socklen_t len = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    gPort = port;

    if (daemon) {
        const pid_t child = ::fork();
        if (child < 0) {
            std::perror("devserver: fork");
            return 1;
        }
        if (child > 0) {
            // The parent returns once the child has announced itself.
            for (int i = 0; i < 100; ++i) {
                struct stat st {};
                if (!portFile.empty() && ::stat(portFile.c_str(), &st) == 0) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            std::printf("devserver listening on http://127.0.0.1:%d/\n", port);
            return 0;
        }
        ::setsid();
        // Let go of the caller's terminal or pipes (a test runner waits for them to close).
        if (!freopen("/dev/null", "r", stdin) || !freopen("/dev/null", "w", stdout) ||
            !freopen("/dev/null", "w", stderr))
            return 1;
    } else {
        std::printf("devserver listening on http://127.0.0.1:%d/\n", port);
        std::fflush(stdout);
    }
    if (!portFile.empty() && !WritePortFile(portFile, port)) {
        std::fprintf(stderr, "devserver: cannot write %s\n", portFile.c_str());
        return 1;
    }
    gLastRequest = Now();
    std::thread([idleExit] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(5));
            if (idleExit > 0 && Now() - gLastRequest.load() > idleExit) std::_Exit(0);
        }
    }).detach();
    for (;;) {
        const int fd = ::accept4(s, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR) continue;
            std::perror("devserver: accept");
            return 1;
        }
        std::thread(Handle, fd).detach();
    }
}
