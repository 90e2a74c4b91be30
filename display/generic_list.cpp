// Generic list storage: doubling blocks, a trailing number word per slot and a free stack.
#include "display/generic_list.h"

#include <atomic>
#include <bit>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "errors/errors.h"

namespace {
// Block k holds 2^k slots, so number n lives in block bit_width(n) - 1 at index n - 2^k.
// 31 blocks hold every positive 32-bit number, and no index table has to move on growth,
// which keeps lookups lock-free while another thread adds.
constexpr int kBlockCount = 31;
constexpr size_t kAlign = 8;

size_t round_up(size_t bytes) { return (bytes + kAlign - 1) / kAlign * kAlign; }
int block_of(int32_t number) { return std::bit_width(static_cast<uint32_t>(number)) - 1; }
}  // namespace

struct generic_list {
    size_t element_size = 0;  // caller's size rounded up to 8
    size_t slot_size = 0;     // element plus its trailing number word, kept 8-aligned
    bool with_locks = false;
    // Written under add_mutex (or by the owning thread); read by lookups on any thread.
    std::atomic<int32_t> count{0};
    std::atomic<uint8_t*> blocks[kBlockCount] = {};
    std::mutex add_mutex;
    std::mutex free_mutex;
    int32_t* free_stack = nullptr;  // guarded by free_mutex
    int32_t free_top = 0;
    int32_t free_capacity = 0;
};

namespace {
uint8_t* slot_of(const generic_list* list, int32_t number) {
    const int block = block_of(number);
    uint8_t* base = list->blocks[block].load(std::memory_order_acquire);
    if (!base) return nullptr;
    const size_t index = static_cast<size_t>(number) - (size_t{1} << block);
    return base + index * list->slot_size;
}

// The trailing word holds the element's own number while it is in use, 0 after removal.
std::atomic_ref<int32_t> number_word(const generic_list* list, uint8_t* slot) {
    return std::atomic_ref<int32_t>(*reinterpret_cast<int32_t*>(slot + list->element_size));
}

void report_growth_failure(const generic_list* list) {
    alert("list_add: failed to allocate new buffer, structure size:");
    alert_number(static_cast<int64_t>(list->slot_size));
}

bool ensure_block(generic_list* list, int32_t number) {
    const int block = block_of(number);
    if (list->blocks[block].load(std::memory_order_relaxed)) return true;
    void* storage = std::calloc(size_t{1} << block, list->slot_size);
    if (!storage) return false;
    list->blocks[block].store(static_cast<uint8_t*>(storage), std::memory_order_release);
    return true;
}

int32_t pop_free_number(generic_list* list) {
    std::unique_lock lock(list->free_mutex, std::defer_lock);
    if (list->with_locks) lock.lock();
    return list->free_top > 0 ? list->free_stack[--list->free_top] : 0;
}

// A number that cannot be pushed for lack of memory is simply never reused.
void push_free_number(generic_list* list, int32_t number) {
    std::unique_lock lock(list->free_mutex, std::defer_lock);
    if (list->with_locks) lock.lock();
    if (list->free_top == list->free_capacity) {
        const int32_t capacity = list->free_capacity * 2 + 1;
        void* grown = std::realloc(list->free_stack, sizeof(int32_t) * capacity);
        if (!grown) return;
        list->free_stack = static_cast<int32_t*>(grown);
        list->free_capacity = capacity;
    }
    list->free_stack[list->free_top++] = number;
}

// Appends number count + 1, or returns 0 when the storage cannot hold it.
int32_t append_number(generic_list* list) {
    const int32_t count = list->count.load(std::memory_order_relaxed);
    if (count == INT32_MAX || !ensure_block(list, count + 1)) {
        report_growth_failure(list);
        return 0;
    }
    return count + 1;
}
}  // namespace

generic_list* list_new(int32_t element_size, bool with_locks) {
    if (element_size <= 0) return nullptr;
    auto* list = new (std::nothrow) generic_list;
    if (!list) return nullptr;
    list->element_size = round_up(static_cast<size_t>(element_size));
    list->slot_size = list->element_size + kAlign;
    list->with_locks = with_locks;
    return list;
}

int32_t list_add(generic_list* list) {
    if (!list) return 0;
    std::unique_lock lock(list->add_mutex, std::defer_lock);
    if (list->with_locks) lock.lock();
    int32_t number = pop_free_number(list);
    const bool appended = number == 0;
    if (appended) number = append_number(list);
    if (number == 0) return 0;
    uint8_t* slot = slot_of(list, number);
    std::memset(slot, 0, list->element_size);
    number_word(list, slot).store(number, std::memory_order_release);
    if (appended) list->count.store(number, std::memory_order_release);
    return number;
}

int32_t list_remove(generic_list* list, int32_t number) {
    if (!list || number < 1 || number > list->count.load(std::memory_order_acquire)) return 0;
    int32_t expected = number;
    // Only the caller that clears the word pushes the number, so a number is never freed twice.
    if (!number_word(list, slot_of(list, number)).compare_exchange_strong(expected, 0)) return 0;
    push_free_number(list, number);
    return -1;
}

void* list_get(const generic_list* list, int32_t number) {
    if (!list || number < 1 || number > list->count.load(std::memory_order_acquire)) return nullptr;
    uint8_t* slot = slot_of(list, number);
    if (number_word(list, slot).load(std::memory_order_acquire) != number) return nullptr;
    return slot;
}

int32_t list_count(const generic_list* list) {
    return list ? list->count.load(std::memory_order_acquire) : 0;
}

void list_free(generic_list* list) {
    if (!list) return;
    for (auto& block : list->blocks) std::free(block.load(std::memory_order_relaxed));
    std::free(list->free_stack);
    delete list;
}
