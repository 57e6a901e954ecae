// A web server that answers nothing, for the Windows scenario test: it
// listens on a free port of the loopback address, prints "port=<port>",
// then the request line of every connection, one per line, until it is
// ended. Run under Wine, it shows which addresses the launcher's browser
// control really asked for.
#include <winsock2.h>

#include <cstdio>
#include <string>
#include <vector>

int main()
{
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return 1;
    const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof(address);
    if (listener == INVALID_SOCKET || bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener, 16) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 1;
    std::printf("port=%u\n", ntohs(address.sin_port));
    std::fflush(stdout);
    // Connections stay open, unanswered, so the control waits rather than
    // retrying.
    std::vector<SOCKET> clients;
    for (;;) {
        const SOCKET client = accept(listener, nullptr, nullptr);
        if (client == INVALID_SOCKET)
            return 1;
        clients.push_back(client);
        std::string request;
        char buffer[512];
        while (request.find("\r\n") == std::string::npos) {
            const int got = recv(client, buffer, sizeof(buffer), 0);
            if (got <= 0)
                break;
            request.append(buffer, static_cast<std::size_t>(got));
        }
        const std::size_t end = request.find("\r\n");
        if (end != std::string::npos) {
            std::printf("%s\n", request.substr(0, end).c_str());
            std::fflush(stdout);
        }
    }
}
