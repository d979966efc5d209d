// Serves a promotion catalogue on 127.0.0.1 for as long as one command runs, and passes on what
// the command printed and its exit code. Each picture given is one app of the catalogue, marked
// to be shown; "{catalogue}" in the command's words is replaced by the catalogue's address.
//
// Usage: serve_catalogue PICTURE.png... -- COMMAND [ARGUMENT...]

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "loopback_http_server.h"
#include "run_command.h"

namespace {

constexpr const char* kPlaceholder = "{catalogue}";

/// `word` as one word of a shell command line.
std::string quoted(const std::string& word) {
    std::string out = "'";
    for (char c : word) {
        if (c == '\'')
            out.append("'\\''");
        else
            out.push_back(c);
    }
    out.push_back('\'');
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> pictures, command;
    bool inCommand = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (!inCommand && word == "--")
            inCommand = true;
        else
            (inCommand ? command : pictures).push_back(word);
    }
    if (pictures.empty() || command.empty()) {
        std::cerr << "usage: serve_catalogue PICTURE.png... -- COMMAND [ARGUMENT...]\n";
        return 2;
    }
    fixtures::LoopbackHttpServer server;
    std::string apps;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        std::ifstream in(pictures[i], std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        if (!in || bytes.str().empty()) {
            std::cerr << "serve_catalogue: cannot read " << pictures[i] << "\n";
            return 2;
        }
        const std::string path = "/app" + std::to_string(i) + ".png";
        server.serve(path, {200, bytes.str(), "image/png"});
        // The game reads each app's six values in order: store link, picture, shown, the level
        // its rating prompt comes on, that prompt's text, and its page count.
        const std::string link =
            "https://store.example.com/store/apps/details?id=com.example.game" + std::to_string(i);
        apps += "<app><link>" + link + "</link><icon>" + server.url(path) + "</icon><show>1</show>";
        apps += "<rate>12</rate><ratetext>Enjoying the ride?</ratetext><pages>3</pages></app>\n";
    }
    server.serve("/Apps.xml",
                 {200, "<?xml version=\"1.0\"?>\n<catalogue>\n<apps>\n" + apps + "</apps>\n</catalogue>\n"});
    std::string line;
    for (const std::string& word : command) {
        std::string w = word;
        if (const auto at = w.find(kPlaceholder); at != std::string::npos)
            w.replace(at, std::string(kPlaceholder).size(), server.url("/Apps.xml"));
        if (!line.empty()) line.push_back(' ');
        line.append(quoted(w));
    }
    const fixtures::CommandResult result = fixtures::runCommand(line);
    std::cout << result.output;
    return result.exitCode < 0 ? 1 : result.exitCode;
}
