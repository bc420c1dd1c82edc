// Preprocessor helpers that let one call table generate typed methods. A list is
// written as (Type1, name1, Type2, name2, ...) or () and each pair is handed to a
// per-pair macro M(Type, name). Lists hold at most 14 pairs.
#pragma once

#define RHM_PP_UNPAREN(...) __VA_ARGS__
#define RHM_FOR_PAIRS(M, list) RHM_FOR_PAIRS_I(M, RHM_PP_UNPAREN list)
#define RHM_FOR_PAIRS_I(M, ...) RHM_FOR_PAIRS_II(M __VA_OPT__(, __VA_ARGS__))
#define RHM_FOR_PAIRS_II(M, ...) __VA_OPT__(RHM_FP_1(M, __VA_ARGS__))

#define RHM_FP_1(M, T, n, ...) M(T, n) __VA_OPT__(RHM_FP_2(M, __VA_ARGS__))
#define RHM_FP_2(M, T, n, ...) M(T, n) __VA_OPT__(RHM_FP_3(M, __VA_ARGS__))
#define RHM_FP_3(M, T, n, ...) M(T, n) __VA_OPT__(RHM_FP_4(M, __VA_ARGS__))
#define RHM_FP_4(M, T, n, ...) M(T, n) __VA_OPT__(RHM_FP_5(M, __VA_ARGS__))
#define RHM_FP_5(M, T, n, ...) M(T, n) __VA_OPT__(RHM_FP_6(M, __VA_ARGS__))
#define RHM_FP_6(M, T, n, ...) M(T, n) __VA_OPT__(RHM_FP_7(M, __VA_ARGS__))
#define RHM_FP_7(M, T, n, ...) M(T, n) __VA_OPT__(RHM_FP_8(M, __VA_ARGS__))
#define RHM_FP_8(M, T, n, ...) M(T, n) __VA_OPT__(RHM_FP_9(M, __VA_ARGS__))
#define RHM_FP_9(M, T, n, ...) M(T, n) __VA_OPT__(RHM_FP_10(M, __VA_ARGS__))
#define RHM_FP_10(M, T, n, ...) M(T, n) __VA_OPT__(RHM_FP_11(M, __VA_ARGS__))
#define RHM_FP_11(M, T, n, ...) M(T, n) __VA_OPT__(RHM_FP_12(M, __VA_ARGS__))
#define RHM_FP_12(M, T, n, ...) M(T, n) __VA_OPT__(RHM_FP_13(M, __VA_ARGS__))
#define RHM_FP_13(M, T, n, ...) M(T, n) __VA_OPT__(RHM_FP_14(M, __VA_ARGS__))
#define RHM_FP_14(M, T, n, ...) M(T, n) __VA_OPT__(RHM_PP_TOO_MANY_PAIRS)

// Per-pair pieces used by the generators.
#define RHM_PP_TYPE(T, n) , T
#define RHM_PP_IN(T, n) , const T& a_##n
#define RHM_PP_OUT(T, n) , T& r_##n
#define RHM_PP_ANAME(T, n) , a_##n
#define RHM_PP_RNAME(T, n) , r_##n
#define RHM_PP_COUNT(T, n) +1
