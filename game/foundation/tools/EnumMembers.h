#pragma once
// VL_GAME_ENUM(Type, A, B, ...): VL_ENUM with each member written once; its name is the member's own
// spelling, so a name can never drift from the member it stands for. The numbers stay in the enum itself.
//
//     enum class ShopType : std::int32_t { Pet = 0, Balo = 1 };
//     VL_GAME_ENUM(ShopType, Pet, Balo);   // {"Pet", ShopType::Pet}, {"Balo", ShopType::Balo}
//
// Each rescan of VL_GAME_ENUM_EXPAND takes one member: lists of a few hundred expand in full (the
// longest, PoolType, has 130); past that the compiler names a leftover VL_GAME_ENUM_AGAIN.
#include "engine/data/ComponentRegistry.h"

#define VL_GAME_ENUM(Type, ...) VL_ENUM(Type, VL_GAME_ENUM_EXPAND(VL_GAME_ENUM_EACH(Type, __VA_ARGS__)))

// One member, then the rest deferred to the next rescan (a macro cannot call itself directly).
#define VL_GAME_ENUM_EACH(Type, member, ...) \
    {#member, Type::member} __VA_OPT__(, VL_GAME_ENUM_AGAIN VL_GAME_ENUM_PARENS(Type, __VA_ARGS__))
#define VL_GAME_ENUM_PARENS ()
#define VL_GAME_ENUM_AGAIN() VL_GAME_ENUM_EACH

#define VL_GAME_ENUM_EXPAND(...) \
    VL_GAME_ENUM_EXPAND4(VL_GAME_ENUM_EXPAND4(VL_GAME_ENUM_EXPAND4(VL_GAME_ENUM_EXPAND4(__VA_ARGS__))))
#define VL_GAME_ENUM_EXPAND4(...) \
    VL_GAME_ENUM_EXPAND3(VL_GAME_ENUM_EXPAND3(VL_GAME_ENUM_EXPAND3(VL_GAME_ENUM_EXPAND3(__VA_ARGS__))))
#define VL_GAME_ENUM_EXPAND3(...) \
    VL_GAME_ENUM_EXPAND2(VL_GAME_ENUM_EXPAND2(VL_GAME_ENUM_EXPAND2(VL_GAME_ENUM_EXPAND2(__VA_ARGS__))))
#define VL_GAME_ENUM_EXPAND2(...) \
    VL_GAME_ENUM_EXPAND1(VL_GAME_ENUM_EXPAND1(VL_GAME_ENUM_EXPAND1(VL_GAME_ENUM_EXPAND1(__VA_ARGS__))))
#define VL_GAME_ENUM_EXPAND1(...) __VA_ARGS__
