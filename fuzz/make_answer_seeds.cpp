// Writes the seed corpus of market_answer_fuzz: for every type, an empty
// body, a body of zeros and a body of small counts (one-row answers).
#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string dir = argv[1];
    for (int t = 0; t < 74; ++t) {
        for (int variant = 0; variant < 3; ++variant) {
            std::string bytes;
            bytes += char(t);
            bytes += char(variant == 2 ? 1 : 0);
            bytes += char(0);
            if (variant == 1)
                bytes.append(64, '\0');
            if (variant == 2) {
                for (int i = 0; i < 32; ++i)
                    bytes += char(i % 4 == 0 ? 1 : 0);
            }
            const std::string path = dir + "/seed-" + std::to_string(t) + "-" + std::to_string(variant);
            if (FILE* f = std::fopen(path.c_str(), "wb")) {
                std::fwrite(bytes.data(), 1, bytes.size(), f);
                std::fclose(f);
            }
        }
    }
    return 0;
}
