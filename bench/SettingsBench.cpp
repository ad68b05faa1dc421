// Loading a settings file of 200,000 values in one key and 20,000 keys of one value each, one
// value name repeated in another case (the load reports it). Baseline in the same run: the same
// file read line by line into a hash of lower-cased key and value names, the bare work of
// finding a repeated name. Times are the median of 5 loads of each, in the processor time of the
// thread; goal: at most 3 times the baseline (a check of every value against the earlier ones
// made this file take minutes). Exits non-zero when the goal is missed or the load reports
// another count of errors.
//
//   SettingsBench

#include "BenchFigures.h"
#include "platform/settings/Settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kValues = 200000;
constexpr int kKeys = kValues / 10;
constexpr int kPasses = 5;
constexpr double kGoalRatio = 3.0;

std::string FileText() {
    std::string text = "[Software\\Velkor\\Many]\n";
    for (int i = 0; i < kValues; ++i)
        text += "value " + std::to_string(i) + "=dword:00000001\n";
    text += "VALUE 17=dword:00000002\n";
    for (int i = 0; i < kKeys; ++i)
        text += "[Software\\Velkor\\Keys\\k" + std::to_string(i) + "\\deeper]\nv=sz:x\n";
    return text;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Every value's key and name, lower-cased, into one hash; answers the number of repeats.
int BareLoad(const std::string& path) {
    std::ifstream file(path);
    std::unordered_set<std::string> names;
    std::string key, line;
    int repeats = 0;
    while (std::getline(file, line)) {
        if (!line.empty() && line.front() == '[') {
            key = Lower(line.substr(1, line.size() - 2));
            continue;
        }
        const size_t equals = line.find('=');
        if (equals != std::string::npos && !names.insert(key + '\n' + Lower(line.substr(0, equals))).second)
            ++repeats;
    }
    return repeats;
}

} // namespace

int main() {
    QTemporaryDir folder;
    const QString path = folder.filePath("settings.ini");
    {
        QFile file(path);
        const std::string text = FileText();
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(text.data(), static_cast<qint64>(text.size())) < 0) {
            std::fprintf(stderr, "SettingsBench: cannot write %s\n", qPrintable(path));
            return 2;
        }
    }
    std::vector<double> ours, baseline;
    for (int pass = 0; pass < kPasses; ++pass) {
        double start = ThreadSeconds();
        size_t errors = 0;
        {
            Settings settings(path);
            errors = settings.LoadErrors().size();
        }
        ours.push_back((ThreadSeconds() - start) * 1000.0);
        start = ThreadSeconds();
        const int repeats = BareLoad(path.toStdString());
        baseline.push_back((ThreadSeconds() - start) * 1000.0);
        if (errors != 1 || repeats != 1) {
            std::fprintf(stderr,
                         "SettingsBench: %zu load errors, %d repeats in the bare read (1 each expected)\n",
                         errors, repeats);
            return 2;
        }
    }
    const double ratio = PairedRatio(ours, baseline);
    std::printf("settings file of %d values and %d keys: %.1f ms; bare read into a hash: %.1f ms; ratio %.2f "
                "(goal <= %.1f)\n",
                kValues, kKeys, Median(ours), Median(baseline), ratio, kGoalRatio);
    return ratio <= kGoalRatio ? 0 : 1;
}
