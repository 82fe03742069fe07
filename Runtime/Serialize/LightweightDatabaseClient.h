#pragma once

// The client of a lightweight database kept by a remote system in named
// tables of typed cells. It sends row updates and table queries through the
// peer it is attached to; the remote system answers a query with a result
// table (identifier 78), an unknown table (79) or a wrong password (80).
//
// Messages (after the identifier byte; see NetworkBitStream for values):
//   76 query:  table, password, column count (16 bits, 0 = all), filter
//              count (16 bits), row-identifier count (16 bits)
//   77 update: table, password, update mode (8 bits), has row identifier
//              (8 bits), row identifier (32 bits), cell count (16 bits),
//              cells (column name, type, value)
//   78 result: table, column count (16 bits), columns (name, type), row
//              count (32 bits), rows (row identifier (32 bits), then per
//              column a present byte and, when 1, the value)
// Values by type: numeric an 8-byte double, text and binary length-prefixed.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Serialize/NetworkKit.h"

class NetworkBitReader;

enum DatabaseMessageID : uint8_t
{
    kDatabaseQueryTable = 76,
    kDatabaseUpdateRow = 77,
    kDatabaseQueryResult = 78,
    kDatabaseUnknownTable = 79,
    kDatabaseIncorrectPassword = 80,
};

enum DatabaseCellType : uint8_t
{
    kDatabaseCellNumeric = 0,
    kDatabaseCellText = 1,
    kDatabaseCellBinary = 2,
};

struct DatabaseCell
{
    std::string columnName;
    uint8_t type = kDatabaseCellNumeric;
    bool present = false;
    double numeric = 0.0;
    // Text and binary values.
    std::vector<uint8_t> bytes;

    static DatabaseCell Numeric(const char* column, double value);
    static DatabaseCell Text(const char* column, const std::string& value);
    static DatabaseCell Binary(const char* column, const std::vector<uint8_t>& value);
    std::string GetText() const { return std::string(bytes.begin(), bytes.end()); }
    bool operator==(const DatabaseCell& other) const;
};

struct DatabaseRow
{
    uint32_t rowID = 0;
    std::vector<DatabaseCell> cells;
};

struct DatabaseTable
{
    std::string name;
    std::vector<DatabaseCell> columns;
    std::vector<DatabaseRow> rows;
};

// Reads a result table after the identifier byte. False when the packet
// ends early or a length reaches past it; the rows read before stay.
bool ReadDatabaseTable(NetworkBitReader& reader, DatabaseTable& table);
void WriteDatabaseCellValue(class NetworkBitWriter& writer, const DatabaseCell& cell);

class LightweightDatabaseClient
{
public:
    void Attach(NetworkPeer* peer) { m_Peer = peer; }
    void Detach() { m_Peer = nullptr; }
    NetworkPeer* GetPeer() const { return m_Peer; }

    // All columns, no filters, no row identifiers.
    bool QueryTable(const std::string& table, const std::string& password, const NetworkAddress& address);
    bool UpdateRow(const std::string& table, const std::string& password, uint8_t updateMode, bool hasRowID,
                   uint32_t rowID, const std::vector<DatabaseCell>& cells, const NetworkAddress& address);

private:
    NetworkPeer* m_Peer = nullptr;
};
