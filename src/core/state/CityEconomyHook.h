// The city economy as the floors below the city reach it: the hero's building bonuses, the clock's
// hourly city step and the save guard.
#pragma once

// The city economy (src/city/economy) installs itself as the one hook while it stands.
class CityEconomyHook {
public:
    // The standing city economy, or null.
    static CityEconomyHook* instance;

    // Recomputes every building-driven figure and the hero's building bonuses, then the paid incomes.
    virtual void BuildingStatApply() = 0;
    // The hourly step: safety decays, the population grows, the paid incomes and satisfaction follow.
    virtual void HourStep() = 0;
    // People living in the city ("TOTAL_POPULATION").
    virtual int CurrentPopulation() const = 0;
    // `n` people were lost in a battle: the population is held between 1 and the city's room and
    // written to the player record.
    virtual void SaveReducedPopulation(int n) = 0;
    // A won battle's population reward of `n` people: the population is held between 1 and the
    // city's room and written to the player record.
    virtual void AddBattlePopulation(int n) = 0;
    // A won battle's safety reward: the safety supply rises by `n`, at most to the safety demand,
    // and is written to the player record ("SAFETY").
    virtual void AddBattleSafety(int n) = 0;
    // The building count went wrong: peace demand, safety demand or population room is 0.
    virtual bool HasCountError() const = 0;

    // People living in the city; 0 while no city economy stands.
    static int PopulationNow() { return instance ? instance->CurrentPopulation() : 0; }
    // HasCountError of the standing economy; with none every figure reads 0, which is an error.
    static bool CountErrorNow() { return instance ? instance->HasCountError() : true; }

protected:
    ~CityEconomyHook() = default;
};
