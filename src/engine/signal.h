#pragma once
// Signal<Args...>: the one listener list of the code base. Code connects a callable (a slot) and gets
// a Connection back; emitting calls the connected slots in the order they were connected, each with
// the same arguments. Signals are emitted while their slots change the world, the signal included, so
// the rules for a list that changes while it is walked are fixed here, once:
//
// - A slot connected during an emit waits for the next emit: no emit that is already running calls
//   it, and every emit that begins after it was connected does.
// - A disconnection takes effect at once: a slot disconnected during an emit is not called later in
//   that emit, nor in any other emit still running.
// - Emitting from inside a slot (of this signal or any other) is safe: the inner emit runs through
//   to its end, then the outer one goes on where it was.
// - A slot may disconnect itself, connect others, or destroy the signal (or its owner) while it
//   runs: no slot's callable is destroyed while any emit of its signal is running; disconnected
//   slots are released once the outermost emit has ended. A signal destroyed during its own emit
//   calls nothing more.
// - Emit itself allocates nothing (connecting does), so a per-frame emit costs no heap traffic
//   beyond what its slots do.
// - A Connection is move-only and disconnects when it is destroyed; Disconnect does so explicitly.
//   A connection that outlives its signal is safe to disconnect, query and destroy (it does nothing).
//
// Connect returns a Connection that must be kept: a discarded one disconnects at once, which is why
// the type is [[nodiscard]]. The owner of a slot usually keeps its connections as members, so a slot
// can never be called on an owner that is gone.
//
// Single-threaded, as the rest of the engine.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace signal_detail {
// What a connection needs of its signal, whatever the signal's argument types.
class SlotTable {
 public:
  virtual ~SlotTable() = default;
  virtual void Disconnect(uint64_t id) = 0;
  virtual bool IsConnected(uint64_t id) const = 0;
};
}  // namespace signal_detail

class [[nodiscard]] Connection {
 public:
  Connection() = default;
  ~Connection() { Disconnect(); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Connection(Connection&& other) noexcept
      : m_table(std::move(other.m_table)), m_id(std::exchange(other.m_id, 0)) {}
  // Disconnects the slot this connection held, then takes over `other`'s.
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      m_table = std::move(other.m_table);
      m_id = std::exchange(other.m_id, 0);
    }
    return *this;
  }

  // Does nothing when already disconnected or when the signal is gone.
  void Disconnect() noexcept {
    // Forgotten before the signal is told: releasing the slot may run code that reaches this object.
    const std::shared_ptr<signal_detail::SlotTable> table = m_table.lock();
    const uint64_t id = std::exchange(m_id, 0);
    m_table.reset();
    if (table) table->Disconnect(id);
  }
  // False once disconnected by either side, or once the signal is gone.
  bool IsConnected() const {
    const std::shared_ptr<signal_detail::SlotTable> table = m_table.lock();
    return table && table->IsConnected(m_id);
  }

 private:
  template <class... Args>
  friend class Signal;
  Connection(std::weak_ptr<signal_detail::SlotTable> table, uint64_t id)
      : m_table(std::move(table)), m_id(id) {}

  std::weak_ptr<signal_detail::SlotTable> m_table;
  uint64_t m_id = 0;
};

template <class... Args>
class Signal {
 public:
  using Slot = std::function<void(Args...)>;

  Signal() = default;
  ~Signal() { DisconnectAll(); }
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  // Connections follow a moved signal; the moved-from signal is empty. (A signal may be moved while it
  // is emitting, for example when it lives in a vector that a slot grows: the running emit goes on.)
  Signal(Signal&& other) noexcept = default;
  Signal& operator=(Signal&& other) noexcept {
    if (this != &other) {
      DisconnectAll();
      m_table = std::move(other.m_table);
    }
    return *this;
  }

  // Connects `slot` at the end of the order. An empty callable connects nothing (the connection
  // returned is already disconnected).
  Connection Connect(Slot slot) {
    if (!slot) return {};
    if (!m_table) m_table = std::make_shared<Table>();
    const uint64_t id = m_table->m_nextId++;
    m_table->m_entries.push_back(std::make_unique<Entry>(Entry{id, std::move(slot), true}));
    return Connection(m_table, id);
  }

  // Calls every slot connected when the emit began that is still connected when its turn comes.
  void Emit(Args... args) {
    if (!m_table) return;
    // Held for the walk: a slot may destroy or move this signal, and the rest of the walk must still
    // find its entries.
    const std::shared_ptr<Table> table = m_table;
    const EmitScope scope(*table);
    const size_t count = table->m_entries.size();
    for (size_t i = 0; i < count; ++i) {
      // Looked up again each time: a slot may have connected others, and the vector moved.
      Entry& entry = *table->m_entries[i];
      if (entry.connected) entry.slot(args...);
    }
  }

  // Disconnects every slot, at once (the Connections held for them become disconnected).
  void DisconnectAll() {
    // Held: releasing a callable may destroy this signal.
    if (const std::shared_ptr<Table> table = m_table) table->DisconnectAll();
  }

  size_t ConnectionCount() const {
    size_t n = 0;
    if (m_table)
      for (const auto& entry : m_table->m_entries)
        if (entry->connected) ++n;
    return n;
  }
  bool HasConnections() const {
    if (m_table)
      for (const auto& entry : m_table->m_entries)
        if (entry->connected) return true;
    return false;
  }

 private:
  struct Entry {
    uint64_t id = 0;
    Slot slot;
    bool connected = true;
  };

  // The slots, shared with the running emits and watched (weakly) by the connections. Entries are
  // held by pointer so a slot that connects others (and so grows the vector) is not moved while it
  // runs; they are only erased while no emit is running.
  struct Table final : signal_detail::SlotTable {
    std::vector<std::unique_ptr<Entry>> m_entries;
    uint64_t m_nextId = 1;
    int m_emitDepth = 0;
    bool m_hasDisconnected = false;

    void Disconnect(uint64_t id) override {
      for (const auto& entry : m_entries)
        if (entry->id == id && entry->connected) {
          entry->connected = false;
          m_hasDisconnected = true;
          break;
        }
      if (m_emitDepth == 0) Release();
    }
    bool IsConnected(uint64_t id) const override {
      for (const auto& entry : m_entries)
        if (entry->id == id) return entry->connected;
      return false;
    }
    void DisconnectAll() {
      for (const auto& entry : m_entries)
        if (entry->connected) {
          entry->connected = false;
          m_hasDisconnected = true;
        }
      if (m_emitDepth == 0) Release();
    }

    // Erases the disconnected entries. Releasing a callable runs its captures' destructors, which
    // may connect or disconnect here again; the depth is raised meanwhile so those only append or
    // mark, and the loop picks up what they marked.
    void Release() {
      ++m_emitDepth;
      while (m_hasDisconnected) {
        m_hasDisconnected = false;
        for (size_t i = 0; i < m_entries.size(); ++i) {
          if (m_entries[i]->connected || !m_entries[i]->slot) continue;
          Slot released = std::move(m_entries[i]->slot);
          m_entries[i]->slot = nullptr;
        }
        // Only entries whose callable is already gone: erasing them runs no code but ours.
        std::erase_if(m_entries, [](const std::unique_ptr<Entry>& e) { return !e->connected && !e->slot; });
      }
      --m_emitDepth;
    }
  };

  struct EmitScope {
    Table& table;
    explicit EmitScope(Table& t) : table(t) { ++table.m_emitDepth; }
    ~EmitScope() {
      if (--table.m_emitDepth == 0 && table.m_hasDisconnected) table.Release();
    }
    EmitScope(const EmitScope&) = delete;
    EmitScope& operator=(const EmitScope&) = delete;
  };

  std::shared_ptr<Table> m_table;  // created by the first Connect
};

}  // namespace engine
