// Checks layout files (".csb", the project's JSON layout format described in
// assets/README.md):
// - the schema: known node types and keys only, values of the right types and ranges,
//   timeline tracks that name existing nodes;
// - every picture a layout names is in the picture manifest or is a file under the asset
//   folder, looked up like the game does (as named, then under each search path);
// - the root: a plain node with anchor (0, 0) whose content size is the layout's design size,
//   itself one of the design sizes in use;
// - with --captions, the pictures' captions (assets/README.md): every entry well formed and
//   naming a picture of the manifest; every picture whose role is tool, item or cell captioned;
//   and every tool a tray layout holds (a child of a group under a node named "tool", other
//   than the shadows "yingzi", decorations "noclick" and backings "bg") a captioned tool.
// Prints one line per problem ("file: /place/in/file: message") and exits non-zero on any.
//
//   check_layouts [--pictures MANIFEST] [--captions FILE] [--search-path DIR]... [--root DIR] PATH...
//
// Each PATH is a layout file or a folder searched for ".csb" files. Pictures are looked for
// under --root (default: the first folder given).

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/layout/AssetManifest.h"
#include "engine/layout/LayoutDocument.h"
#include "tools/Captions.h"

namespace {

const eng::Size kDesignSizes[] = {{768, 1024}, {680, 1024}, {900, 1400}};

bool isDir(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void findLayouts(const std::string& dir, std::vector<std::string>& out) {
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
        std::string p = dir + "/" + n;
        if (isDir(p))
            findLayouts(p, out);
        else if (endsWith(n, ".csb"))
            out.push_back(p);
    }
}

struct Checker {
    std::vector<eng::ManifestPicture> pictures;
    std::set<std::string> pictureNames;
    std::vector<std::string> searchPaths;
    std::string root;
    bool checkCaptions = false;
    std::map<std::string, captions::Caption> captionsByName;
    int errors = 0;

    void report(const std::string& file, const std::string& where, const std::string& message) {
        std::printf("%s: %s%s%s\n", file.c_str(), where.c_str(), where.empty() ? "" : ": ", message.c_str());
        ++errors;
    }

    // The names a layout's picture may stand for: as named, then under each search path.
    std::vector<std::string> candidates(const std::string& name) const {
        std::vector<std::string> all = {name};
        for (const std::string& p : searchPaths) all.push_back(p + "/" + name);
        return all;
    }

    bool pictureExists(const std::string& name) const {
        for (const std::string& c : candidates(name)) {
            if (pictureNames.count(c)) return true;
            if (!root.empty() && isFile(root + "/" + c)) return true;
        }
        return false;
    }

    void loadCaptions(const std::string& file) {
        checkCaptions = true;
        std::optional<std::string> text = eng::FileUtils::readFile(file);
        if (!text) {
            report(file, "", "cannot read the file");
            return;
        }
        std::vector<std::string> faults;
        for (captions::Caption& c : captions::parse(*text, faults)) {
            if (!pictureNames.empty() && !pictureNames.count(c.name))
                report(file, c.name, "not a picture of the picture manifest");
            if (captions::needsCaption(c.role) && captions::blank(c.text))
                report(file, c.name, std::string("a ") + captions::roleName(c.role) + " picture needs a caption");
            captionsByName[c.name] = std::move(c);
        }
        for (const std::string& fault : faults) report(file, "", fault);
    }

    // Every tool of every tray in the layout says what it is.
    void checkTrayTools(const std::string& file, const eng::LayoutNodeDesc& node) {
        if (node.name == "tool") {
            for (const eng::LayoutNodeDesc& group : node.children)
                for (const eng::LayoutNodeDesc& tool : group.children) {
                    if (tool.name == "yingzi" || tool.name == "noclick" || tool.name == "bg" || tool.picture.empty())
                        continue;
                    if (!captionedTool(tool.picture))
                        report(file, tool.where + "/picture",
                               "tray tool \"" + tool.name + "\" shows \"" + tool.picture +
                                   "\", which has no caption as a tool");
                }
        }
        for (const eng::LayoutNodeDesc& child : node.children) checkTrayTools(file, child);
    }

    bool captionedTool(const std::string& picture) const {
        for (const std::string& c : candidates(picture)) {
            auto found = captionsByName.find(c);
            if (found != captionsByName.end())
                return found->second.role == captions::Role::Tool && !captions::blank(found->second.text);
        }
        return false;
    }

    void check(const std::string& file) {
        std::optional<std::string> text = eng::FileUtils::readFile(file);
        if (!text) {
            report(file, "", "cannot read the file");
            return;
        }
        eng::LayoutDocument doc;
        std::vector<eng::LayoutIssue> issues;
        bool parsed = eng::parseLayoutDocument(*text, doc, issues);
        for (const eng::LayoutIssue& i : issues) report(file, i.where, i.message);
        if (!parsed && (doc.root.where.empty())) return;

        const eng::LayoutNodeDesc& r = doc.root;
        bool known = std::find(std::begin(kDesignSizes), std::end(kDesignSizes), doc.designSize) != std::end(kDesignSizes);
        if (doc.designSize != eng::Size() && !known)
            report(file, "/designSize",
                   "design size " + std::to_string(int(doc.designSize.width)) + "x" +
                       std::to_string(int(doc.designSize.height)) + " is not one in use (768x1024, 680x1024, 900x1400)");
        if (r.hasAnchor && r.anchor != eng::Vec2(0, 0)) report(file, "/root/anchor", "the root's anchor must be [0, 0]");
        if (r.hasSize && r.size != doc.designSize)
            report(file, "/root/size", "the root's size must be the design size [" +
                                           std::to_string(int(doc.designSize.width)) + ", " +
                                           std::to_string(int(doc.designSize.height)) + "]");
        for (const auto& [name, where] : eng::layoutPictures(doc))
            if (!name.empty() && !pictureExists(name))
                report(file, where, "picture \"" + name + "\" is neither in the picture manifest nor a file under the assets");
        if (checkCaptions) checkTrayTools(file, r);
    }
};

}  // namespace

int main(int argc, char** argv) {
    Checker checker;
    std::vector<std::string> paths;
    std::string manifest, captionsFile;
    bool explicitSearch = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--pictures" || a == "--captions" || a == "--search-path" || a == "--root") && i + 1 < argc) {
            std::string v = argv[++i];
            if (a == "--pictures") manifest = v;
            if (a == "--captions") captionsFile = v;
            if (a == "--root") checker.root = v;
            if (a == "--search-path") {
                checker.searchPaths.push_back(v);
                explicitSearch = true;
            }
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr,
                         "usage: %s [--pictures MANIFEST] [--captions FILE] [--search-path DIR]... [--root DIR] PATH...\n",
                         argv[0]);
            return 2;
        } else {
            paths.push_back(a);
        }
    }
    if (paths.empty()) {
        std::fprintf(stderr, "%s: no layout file or folder given\n", argv[0]);
        return 2;
    }
    // The search paths the game adds at start-up.
    if (!explicitSearch) checker.searchPaths = {"common", "sound", "particle"};
    if (checker.root.empty())
        for (const std::string& p : paths)
            if (isDir(p)) {
                checker.root = p;
                break;
            }
    if (!manifest.empty()) {
        std::optional<std::string> text = eng::FileUtils::readFile(manifest);
        std::string error = "cannot read the file";
        if (!text || !eng::AssetManifest::parsePictures(*text, checker.pictures, error)) {
            checker.report(manifest, "", error);
        }
        for (const eng::ManifestPicture& p : checker.pictures) checker.pictureNames.insert(p.name);
    }
    if (!captionsFile.empty()) checker.loadCaptions(captionsFile);

    std::vector<std::string> files;
    for (const std::string& p : paths) {
        if (isDir(p))
            findLayouts(p, files);
        else if (isFile(p))
            files.push_back(p);
        else
            checker.report(p, "", "no such file or folder");
    }
    for (const std::string& f : files) checker.check(f);
    std::printf("checked %zu layout%s: %d error%s\n", files.size(), files.size() == 1 ? "" : "s", checker.errors,
                checker.errors == 1 ? "" : "s");
    return checker.errors == 0 ? 0 : 1;
}
