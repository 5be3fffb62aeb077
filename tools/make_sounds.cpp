// Generates the placeholder sounds of the sound manifest (assets/sounds.json) as WAV files
// under an output folder: short tones for effects and a gentle arpeggio loop for music. The
// files keep the names the game asks for (".mp3"); players tell the format by content.
//
//   make_sounds MANIFEST OUTDIR

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "engine/core/FileUtils.h"

namespace {

// Shared by synthesize, which spaces its samples by it, and wav, which writes it into the header.
// If the two used different rates, sounds would play at the wrong pitch and length.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979;

// The initial values stand in for keys a manifest entry leaves out. Only the name has no usable
// default, since safeName refuses an empty one.
struct Sound {
    std::string name;
    bool music = false;
    double duration = 0.2;  // seconds
    double tone = 440.0;    // Hz
};

// Walks the name step by step between slashes. "fx/pop.mp3" passes, while "a//b", "a/" and "../x"
// fail on an empty or ".." step. main appends the name to the output folder, so a ".." step would
// lead out of it.
bool safeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    size_t start = 0;
    while (true) {
        size_t slash = name.find('/', start);
        std::string step = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (step.empty() || step == "." || step == "..") return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

// Appends to out as it goes and stops at the first bad entry, so after a false return out may hold
// the earlier sounds and error tells where parsing stopped.
bool parse(const std::string& text, std::vector<Sound>& out, std::string& error) {
    rapidjson::Document doc;
    // The iterative parser keeps its state on the heap, so deeply nested input cannot exhaust the
    // call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError()) {
        error = std::string("not valid JSON at byte ") + std::to_string(doc.GetErrorOffset()) + ": " +
                rapidjson::GetParseError_En(doc.GetParseError());
        return false;
    }
    // The object test must come first, because the member calls require an object.
    if (!doc.IsObject() || doc.MemberCount() != 1 || !doc.HasMember("sounds") || !doc["sounds"].IsArray()) {
        error = "expected an object holding only an array \"sounds\"";
        return false;
    }
    // Two entries with one name would write to the same output file, the later replacing the
    // earlier.
    std::set<std::string> seen;
    const auto& list = doc["sounds"];
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        const auto& e = list[i];
        std::string where = "/sounds/" + std::to_string(i) + ": ";
        if (!e.IsObject()) {
            error = where + "expected a sound object";
            return false;
        }
        Sound s;
        for (auto m = e.MemberBegin(); m != e.MemberEnd(); ++m) {
            std::string key = m->name.GetString();
            const auto& v = m->value;
            if (key == "name" && v.IsString()) {
                s.name = v.GetString();
            } else if (key == "kind" && v.IsString() && (v.GetString() == std::string("effect") || v.GetString() == std::string("music"))) {
                s.music = v.GetString() == std::string("music");
            } else if (key == "duration" && v.IsNumber() && v.GetDouble() >= 0.01 && v.GetDouble() <= 60) {
                s.duration = v.GetDouble();
            } else if (key == "tone" && v.IsNumber() && v.GetDouble() >= 20 && v.GetDouble() <= 8000) {
                s.tone = v.GetDouble();
            } else {
                // Reached by unknown keys and also by known keys whose value has the wrong type or
                // range, such as a duration of 0.001.
                error = where + "bad or unknown key \"" + key +
                        "\" (name: a path; kind: \"effect\" or \"music\"; duration: 0.01..60 s; tone: 20..8000 Hz)";
                return false;
            }
        }
        if (!safeName(s.name)) {
            error = where + "a sound needs a \"name\" that is a plain relative path";
            return false;
        }
        if (!seen.insert(s.name).second) {
            error = where + "\"" + s.name + "\" is listed twice";
            return false;
        }
        out.push_back(s);
    }
    return true;
}

std::vector<int16_t> synthesize(const Sound& s) {
    // The fraction is dropped: 0.2 s gives 4410 samples, and the shortest accepted duration, 0.01
    // s, gives 220.
    const size_t count = static_cast<size_t>(s.duration * kRate);
    std::vector<int16_t> samples(count);
    if (!s.music) {
        // A pip: quick attack, exponential decay, a slight upward glide.
        double phase = 0;
        for (size_t i = 0; i < count; ++i) {
            double t = static_cast<double>(i) / kRate;
            double f = s.tone * (1.0 + 0.15 * t / s.duration);
            // The frequency changes with each sample, so phase is summed step by step; multiplying
            // f by t instead would make the glide steeper than intended. A 440 Hz tone ends near
            // 506 Hz.
            phase += 2 * kPi * f / kRate;
            // The decay scales with the duration, so a pip of any length ends at about 0.7% of
            // full level.
            double env = std::min(1.0, t / 0.005) * std::exp(-5.0 * t / s.duration);
            samples[i] = static_cast<int16_t>(std::sin(phase) * env * 0.5 * 32767);
        }
        return samples;
    }
    // Music: an arpeggio of the base tone, each note fading to silence so the loop is seamless.
    const double ratios[] = {1.0, 1.25, 1.5, 2.0, 1.5, 1.25};
    const double note = 0.25;
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kRate;
        // At t = 0.6, n is 2 and local is 0.1, so the third ratio, 1.5, applies. The six notes
        // take 1.5 s, then repeat.
        int n = static_cast<int>(t / note);
        double local = t - n * note;
        double f = s.tone * ratios[n % 6];
        double env = std::min(1.0, local / 0.01) * (1.0 - local / note);
        // Using local rather than t starts each note at zero phase.
        samples[i] = static_cast<int16_t>(std::sin(2 * kPi * f * local) * env * 0.25 * 32767);
    }
    return samples;
}

// Writes the lowest byte first, as WAV requires, whatever the host's byte order: 0x01020304
// becomes 04 03 02 01.
void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}
void put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}

std::string wav(const std::vector<int16_t>& samples) {
    std::string out = "RIFF";
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    // Counts the bytes after this field: 36 of remaining header plus the samples. For 4410
    // samples, data is 8820 and this is 8856.
    put32(out, 36 + data);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    // Bytes per second, then bytes per sample frame and bits per sample; all three follow from
    // 16-bit mono and must change together.
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, data);
    for (int16_t s : samples) put16(out, static_cast<uint16_t>(s));
    return out;
}

// Creates each folder above the last slash, parents first; the last step is the file itself. For
// "out/fx/pop.mp3" that is "out", then "out/fx". Searching from index 1 skips the leading slash of
// an absolute path.
bool makeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string dir = path.substr(0, slash);
        // An existing folder is normal, since sounds share folders and the tool may be run again.
        if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s MANIFEST OUTDIR\n", argv[0]);
        return 2;
    }
    const std::string manifest = argv[1], out = argv[2];
    std::optional<std::string> text = eng::FileUtils::readFile(manifest);
    if (!text) {
        std::fprintf(stderr, "%s: cannot read the manifest\n", manifest.c_str());
        return 1;
    }
    std::vector<Sound> sounds;
    std::string error;
    // The whole manifest is checked before anything is written, so a bad entry leaves the output
    // folder untouched.
    if (!parse(*text, sounds, error)) {
        std::fprintf(stderr, "%s: %s\n", manifest.c_str(), error.c_str());
        return 1;
    }
    int failures = 0;
    for (const Sound& s : sounds) {
        std::string path = out + "/" + s.name;
        // A failed sound is reported and counted but does not stop the rest; one failure is enough
        // for exit status 1.
        if (!makeFolders(path) || !eng::FileUtils::writeFileAtomically(path, wav(synthesize(s)))) {
            std::fprintf(stderr, "%s: cannot write %s\n", manifest.c_str(), path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
