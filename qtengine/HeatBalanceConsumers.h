// g_aHeatConsumers: the 27 fresh-water cooling consumers of the main-engine heat balance.
#pragma once

// One consumer: its name (the heat balance table's row header) and the factors that give its
// design heat and fresh-water flow from the main-engine power, and its fresh-water temperature rise.
struct SHeatConsumer {
  const char* szName;
  double dHeatFactor;  // kW of heat per kW of engine power
  double dFlowFactor;  // m3/h of fresh water per kW of engine power
  double dTempRise;    // °C above the fresh-water set point at the outlet
};

constexpr int HEAT_CONSUMER_COUNT = 27;
extern const SHeatConsumer g_aHeatConsumers[HEAT_CONSUMER_COUNT];
