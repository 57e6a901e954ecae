// Configure-time check of the cache value VARNEK_WEB_HOST with the
// launcher's own parser: exit status 0 when the file named by argv[1] holds
// a web host, else 1 with the launcher's message on standard output.
#include "app/WebHostParser.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    std::ifstream in(argv[1], std::ios::binary);
    if (!in)
        return 2;
    const std::string value{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (ParseWebHost(value))
        return 0;
    std::fputs(BadWebHostMessage(value).c_str(), stdout);
    return 1;
}
