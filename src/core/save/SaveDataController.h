// The service that reads the shipped tables and templates, builds the first city map and writes the save.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/SaveCoalescer.h"
#include "engine/json/Json.h"
#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

// A shipped table: rows of cell texts in file order; row 0 is the header where the table has one.
using CsvTable = std::vector<std::vector<std::string>>;

// Persistent for the whole run; of two objects the first keeps the role. The loaders keep no state
// of their own, so they are reachable without the object.
class SaveDataController : public engine::Component, public engine::Singleton<SaveDataController> {
public:
    void Awake() override;
    void Update() override;
    // A progress save between its two frames is finished at once when the app goes to the background or
    // quits (the quit save, when it is written, supersedes it).
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // --- Shipped tables and templates ---

    // Splits the text of a table: lines on "\n" (a "\r" stays in the last cell), cells on ",",
    // every line cut to the header's cell count, the text after the final line feed dropped, "@"
    // turned into a line break. A line with fewer cells than the first is a broken table: logged
    // with the table's name and the line number (also given in `problem`), and nullopt.
    static std::optional<CsvTable> ParseCsvTable(std::string_view text, std::string_view tableName,
                                                 std::string* problem = nullptr);
    // The table at the resource path (such as "dataCSV/itemList"); nullopt, logged, when the
    // resource is missing or broken.
    static std::optional<CsvTable> TryLoadCsvData(const std::string& path);
    // As TryLoadCsvData, with a broken or missing table read as no rows at all.
    static CsvTable LoadCsvData(const std::string& path);
    // A fresh copy of the template "JSON/" + name; an empty object when it is missing or unreadable.
    static engine::Json LoadJSONFromResources(const std::string& name);
    // A 2-D array of texts as the list of its rows.
    static CsvTable ArrayToList(const std::vector<std::vector<std::string>>& cells) { return cells; }

    // --- The first city map ---

    // {"map": {"0": {"0": record, ...}, ...}} with every record's nine fields null.
    static engine::Json CreateMapJSON(int rows, int columns);
    // The first city map from the rows of "LocalMapCSV/initMap": "tileType" from each cell (carriage
    // returns removed) and "rotation" from what follows a ":". Writes the data file "MapData".
    static engine::Json MapCSVTOJSON(const CsvTable& rows);

    // --- Data files ---

    // Folder of the game's data files (the save directory's "files"); none written while empty.
    static void SetDataFolder(std::filesystem::path folder);
    static const std::filesystem::path& DataFolder();
    // Writes `node` as the data file name + ".json" (through a temporary file, so never half a file).
    static bool CreateNewJSONFile(const std::string& name, const engine::Json& node);
    // The debug panel's dump of one save part to its data file: "MapData" (as {"map": ...}),
    // "BuildQueue", "CharacterData", "InventoryData" or "InvadedBuilding"; any other name is logged.
    static void SaveJSONData(const std::string& name);
    // All five parts, only while a game state with people and a map exists (otherwise logged).
    static void LocalSave();

    // --- Cells ---

    // A whole number written in a cell: optional sign, digits, surrounding spaces and a carriage
    // return allowed; false for anything else or a figure beyond the int range.
    static bool ParseTableInt(std::string_view cell, int& value);

    // --- Save document ---

    // The save entry every caller uses: the guard, then MergeJSONAndSave. isLocal: local copy only.
    void ServerSave(bool isLocal);
    // Raises "SAVE_COUNT", stamps "USER_ID" and "SAVE_TIME" (the game's epoch seconds of the save), builds
    // the document and writes the cloud copy (full saves while online) and the local copy. The cloud copy is
    // logged as written only when the store then holds this very text. False when nothing could be written.
    bool MergeJSONAndSave(bool isLocal);
    // A GameManager exists and the city's peace demand, safety demand or population room is 0.
    static bool CheckCityError();
    // The save document of the live game state: the six parts in their order.
    static engine::Json BuildSaveDocument();
    // The text of that document, written without copying the trees.
    static std::string SaveDocumentText();
    // The six parts of a save document in their order.
    static const std::vector<std::string>& SaveParts();

    // --- Progress saves ---

    // The player's holdings or city changed (a construction started or finished, a purchase, a grant, a
    // research, a tax, a battle's result): the local copy is written soon, with the changes around it in one
    // write (kProgressSaveDelaySeconds). The money, construction, research and tax events of the bus ask
    // for it by themselves. Nothing happens without the controller.
    static void SaveSoon();
    // The local copy of the live game (the save guard first), without the offline notice: the cloud copy
    // keeps its own moments. With no game state only the pending preferences are written. The work is
    // spread so that no frame waits for all of it: the document is made now, from the game state; it is
    // enciphered and put in the preferences on the controller's next frame; the preference file is then
    // written by the store's writer thread, and the outcome logged when it is collected. A save on the
    // main thread in between (scene change, pause, quit) supersedes the document or lands after the write.
    void SaveProgress();
    // A change waits for its progress save.
    bool ProgressSavePending() const { return progress.Pending(); }
    // A progress save's document waits for its cipher (the step of the controller's next frame).
    bool ProgressSaveEnciphering() const { return documentToEncipher.has_value(); }

    // The city camera's opening zoom is still to play in this run (it clears the flag when it plays).
    bool isStartGame = true;

private:
    // A progress save between its frames: the document's text and its save count.
    struct DocumentToEncipher {
        std::string text;
        int64_t count = 0;
    };
    // The second step of a progress save: the cipher into the preferences, the file to the writer thread.
    void EncipherProgressSave();
    void RequestProgressSave();
    // Writes the enciphered local copy and the preference store; false when either failed.
    bool WriteLocalCopy(const std::string& text, int64_t count);
    SaveCoalescer progress;
    std::optional<DocumentToEncipher> documentToEncipher;
};
