#pragma once
// Buys one item automatically as soon as the balance covers its price. The
// component starts disabled; the selection screen enables it for the item it
// forces, and the purchase is tried once, 0.2 s after it first starts.

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/ref.h"
#include "host/core/routine.h"
#include "host/ui/ui.h"

class ItemButton;

class AutoPurchase : public host::Component {
public:
    host::Ref<ItemButton> item_;                       // the item to unlock
    host::Ref<host::GameObject> item_list;             // the item list, hidden after the unlock
    host::Ref<host::GameObject> Auto_Unlock_dialogue;  // shown after the unlock
    host::Ref<host::Text> currency_text;               // shows the balance

protected:
    void on_start() override;

private:
    // Waits 0.2 s of scaled game time, then buys item_ if it is locked and affordable.
    host::Routine delay();
};
