#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

namespace test {

// Rows of a query on an SQLite database file, each column as text ("NULL" for a null); no rows
// when the file or the query cannot be opened.
inline std::vector<std::vector<std::string>> query(const std::string& db, const std::string& sql) {
    sqlite3* h = nullptr;
    std::vector<std::vector<std::string>> rows;
    if (sqlite3_open(db.c_str(), &h) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(h, sql.c_str(), -1, &s, nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW) {
                std::vector<std::string> row;
                for (int i = 0; i < sqlite3_column_count(s); ++i) {
                    const unsigned char* t = sqlite3_column_text(s, i);
                    row.push_back(t ? reinterpret_cast<const char*>(t) : "NULL");
                }
                rows.push_back(row);
            }
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(h);
    return rows;
}

}  // namespace test
