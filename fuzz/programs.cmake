# Both read part programs and share one seed corpus. A whole program on the simulated machine is
# slow, the simulated run most of all: the test suite runs fewer of them.
set(program_verify_corpus programs)
set(program_verify_runs 500)
set(program_simulate_corpus programs)
set(program_simulate_runs 60)
moltrane_fuzzer(program_verify moltrane_run moltrane_sim)
moltrane_fuzzer(program_simulate moltrane_run moltrane_sim)
