#pragma once
// Which trigger of a platform stop zone a ParkTriggers is.
enum class ParkType { Front = 0, Back = 1 };
