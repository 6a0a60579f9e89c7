// One bounded copy of each text kept aside.
#include "core/kept_aside.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace fourteen {

namespace {

std::string Numbered(const std::string& key, int n) { return key + "." + std::to_string(n); }

// Removes "<key>.2" onwards; returns how many there were.
int DropNumbered(Prefs& prefs, const std::string& key) {
    int dropped = 0;
    // Counts up and ends at the first number with no key, so it relies on the copies being
    // numbered without gaps.
    for (int n = 2; prefs.HasKey(Numbered(key, n)); ++n, ++dropped) prefs.DeleteKey(Numbered(key, n));
    return dropped;
}

std::string Bounded(const std::string& text) {
    // A text of exactly kMostKeptWhole bytes stays whole; one byte more leaves only the first
    // 65536. The cut result is itself under the limit, so bounding it again changes nothing.
    return text.size() <= kMostKeptWhole ? text : text.substr(0, kKeptSample);
}

std::string HowMuch(const std::string& text) {
    // Needs the text as it was before Bounded cut it, since the full size decides the wording.
    if (text.size() <= kMostKeptWhole) return "whole";
    return "its first " + std::to_string(kKeptSample) + " of " + std::to_string(text.size()) + " bytes";
}

}  // namespace

void KeepAside(const std::string& key, const std::string& text, const std::string& what,
               const std::string& why) {
    Prefs& prefs = PlayerPrefs();
    const std::string kept = Bounded(text);
    // Asked before SetString overwrites the key. Keeping the same text again does not count as
    // replacing it.
    const bool replaced = prefs.HasKey(key) && prefs.GetString(key) != kept;
    prefs.SetString(key, kept);
    const int dropped = DropNumbered(prefs, key);
    // Where and how much first: `why` may be long enough for the log to cut the line.
    Log::Warning(what + " is kept under \"" + key + "\" (" + HowMuch(text) +
                 (replaced || dropped ? ", in place of the text kept there before" : "") + "): " + why);
}

void TidyKeptAside(const std::string& key) {
    Prefs& prefs = PlayerPrefs();
    const int dropped = DropNumbered(prefs, key);
    const std::string kept = prefs.HasKey(key) ? prefs.GetString(key) : std::string();
    // `kept` itself stays uncut, so that HowMuch below can name its full size.
    const bool cut = kept.size() > kMostKeptWhole;
    if (cut) prefs.SetString(key, Bounded(kept));
    if (dropped || cut)
        Log::Warning("the texts kept under \"" + key + "\" are brought down to one (" +
                     std::to_string(dropped) + " earlier copies dropped, " + HowMuch(kept) + " kept)");
}

}  // namespace fourteen
