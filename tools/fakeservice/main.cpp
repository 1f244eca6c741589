// brindlecap-fakeservice: the loopback stand-in for the service, for the demo and for scripts.
// Prints "PORT n" as its first line once it listens, then "MEDIA HOST ORIGIN/HOST" for each media
// host it stands in for, "ORIGIN HOST ORIGIN" for each, and "SETTING KEY VALUE" for each local
// setting that points the app's media hosts at them; ends on SIGINT or SIGTERM.
#include "FakeService.h"

#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <string>

namespace {
void Usage()
{
    std::fprintf(stderr,
                 "usage: brindlecap-fakeservice [--data DIR] [--port N] [--client-id ID] [--redirect-uri URI] [--image-client-id ID] [--times-from-now]\n");
}
} // namespace

int main(int argc, char **argv)
{
    // Blocked before any thread starts, so only sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    fakeservice::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string &out) {
            if (i + 1 >= argc) {
                Usage();
                std::exit(2);
            }
            out = argv[++i];
        };
        std::string text;
        if (arg == "--data") {
            value(options.dataDir);
        } else if (arg == "--port") {
            value(text);
            options.port = std::atoi(text.c_str());
        } else if (arg == "--client-id") {
            value(options.clientId);
        } else if (arg == "--redirect-uri") {
            value(options.redirectUri);
        } else if (arg == "--image-client-id") {
            value(options.imageClientId);
        } else if (arg == "--times-from-now") {
            options.timesFromNow = true;
        } else {
            Usage();
            return 2;
        }
    }
    if (!options.dataDir.empty()) {
        const QFileInfo dir(QString::fromStdString(options.dataDir));
        if (!dir.isDir()) {
            std::fprintf(stderr, "brindlecap-fakeservice: no data folder %s\n", options.dataDir.c_str());
            return 1;
        }
        options.dataDir = dir.absoluteFilePath().toStdString();
    }

    fakeservice::FakeService service(options);
    const int port = service.Start();
    if (port <= 0) {
        std::fprintf(stderr, "brindlecap-fakeservice: cannot listen on 127.0.0.1\n");
        return 1;
    }
    std::printf("PORT %d\n", port);
    for (const std::string &host : fakeservice::FakeService::MediaHosts())
        std::printf("MEDIA %s %s/%s\n", host.c_str(), service.MediaOrigin(host).c_str(), host.c_str());
    for (const std::string &host : fakeservice::FakeService::MediaHosts())
        std::printf("ORIGIN %s %s\n", host.c_str(), service.MediaOrigin(host).c_str());
    for (const auto &[key, value] : service.MediaSettings())
        std::printf("SETTING %s %s\n", key.c_str(), value.c_str());
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    service.Stop();
    return 0;
}
