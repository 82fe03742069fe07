#pragma once

// The values content may give the stored fields of engine classes. The engine
// would clamp a value outside its range when the object loads (or misread it,
// for a kind it does not know); the builder refuses it instead, so what the
// author wrote is what the player runs.

#include <string>

#include <nlohmann/json.hpp>

// False (with the reason naming the field, its class and what it accepts)
// when a field of the content's fields for an object of the class is out of
// its range. Fields the content leaves out keep the class's defaults, which
// are in range.
bool CheckContentValues(int classID, const nlohmann::json& fields, std::string& error);
