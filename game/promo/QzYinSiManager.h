#pragma once

#include <string>
#include <vector>

namespace eng {
struct HttpResponse;
}

namespace game {

template <typename T>
class Singleton;

// The privacy-policy text from the promotion server ("protocolCalvetra", in the promotion
// locale), its HTML turned into plain lines, kept for the run. After a language change the
// scene manager empties it so that the next request fetches the new language. At most one
// request is in flight.
class QzYinSiManager {
public:
    static QzYinSiManager* getInstance();

    // The text, lines ended by "\n"; "" while there is none. Asking while no request is in
    // flight and the text is empty sends one.
    std::string getYinSiInfo();
    void onLoadYinSiHttp();
    void onResponseCallback_Load(const eng::HttpResponse& response);

    // Splits the content into paragraphs ("</p>") and lines ("<br/>"), takes the markup out of
    // each and stores them as the text, each followed by "\n".
    void decodeNeiRong(const std::string& content);
    // The pieces of `text` between the delimiters (exact match), empty ones included; a rest
    // after the last delimiter only when it is not empty; an empty text is one empty piece.
    static std::vector<std::string> decodeNeiRongQie(const std::string& text, const std::string& delimiter);
    // The piece without its tags ("<" up to the next ">") and with each character reference
    // ("&" up to the next ";") turned into one space.
    static std::string decodeNeiRongQu(std::string piece);

    // No request is in flight.
    bool loadIdle = true;
    std::string yinSiInfo;

private:
    friend class Singleton<QzYinSiManager>;
    QzYinSiManager() = default;
};

}  // namespace game
