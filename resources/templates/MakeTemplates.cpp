// Makes the two workbook templates of list export from their sources:
//   nubo-make-templates <folder of the .xlsx parts> <output folder>
// writes <output folder>/Template.dat and <output folder>/TemplateXLSX.dat. The files kept in
// resources/templates are made with it; a test checks that they match what it makes.

#include "lists/ListTemplates.h"

#include <cstdio>
#include <string>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: nubo-make-templates XLSX-SOURCE-FOLDER OUTPUT-FOLDER\n");
        return 2;
    }
    const std::string out = argv[2];
    const std::vector<uint8_t> container = nubo::MakeXlsTemplateContainer();
    std::FILE *file = std::fopen((out + "/Template.dat").c_str(), "wb");
    bool ok = file && std::fwrite(container.data(), 1, container.size(), file) == container.size();
    ok = file && std::fclose(file) == 0 && ok;
    ok = ok && nubo::MakeXlsxTemplate(argv[1], out + "/TemplateXLSX.dat");
    if (!ok) {
        std::fprintf(stderr, "nubo-make-templates: the templates could not be written to %s\n", out.c_str());
        return 1;
    }
    return 0;
}
