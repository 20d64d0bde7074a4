#pragma once
// One thing wrong with a content file, where it sits: what the loader's messages and the
// content checker's report lines are made of.
#include <string>

namespace engine {

struct ContentProblem {
    std::string file;    ///< "scenes/Level1.json"
    std::string object;  ///< hierarchy path in the file, "Room/Crate"; empty at file level
    std::string key;     ///< "Clickable.OnClick[0].method"; empty when the object itself is wrong
    std::string message;

    /// "scenes/Level1.json: object 'Room/Crate', key 'Clickable.OnClick[0].method': unknown method ..."
    /// (the parts that are empty left out).
    std::string ToString() const;
};

}  // namespace engine
