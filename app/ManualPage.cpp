// Writes the manual page from its template at build time, with the synopsis and the options
// made from the table that the command line reads them by.
//   vexilo-manual-page TEMPLATE PAGE VERSION
#include "OptionTable.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "Usage: vexilo-manual-page TEMPLATE PAGE VERSION\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in) {
        std::cerr << "vexilo-manual-page: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << vexilo::ManualPage(page, argv[3]);
    out.close();
    if (!out) {
        std::cerr << "vexilo-manual-page: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
