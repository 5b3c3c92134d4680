// What a screen reader finds of the program in its page: the program draws
// its windows on one canvas, and this script keeps hidden elements with ARIA
// roles, names, values and states inside that canvas, one for each control
// and window the program shows, as the program's page bridge describes
// them (ui/webaccess/PageUpdates.h). Elements inside a canvas are its
// fallback content: browsers put them in the accessibility tree and let
// them hold the focus without drawing them, and the keys typed there still
// reach the canvas, where the program takes them. The program moves the
// page's focus with its own; a screen reader's click or focus on an element,
// or an edit of a text box, goes back to the program, which decides what it
// does.
"use strict";

window.zoridozoPageAccess = (function () {
  const prefix = "zoridozo-access-";
  const elements = new Map();  // node id -> element
  let canvas = null;
  let tree = null;
  let live = null;
  let send = null;
  let focusing = false;  // the focus moves because the program said so
  let current = 0;  // the element that has the program's focus

  function tagFor(role) {
    switch (role) {
      case "textbox":
        return "input";
      case "label":
        return "label";
      case "link":
        return "span";
      default:
        return "div";
    }
  }

  function make(update) {
    const element = document.createElement(tagFor(update.role));
    element.id = prefix + update.id;
    element.dataset.node = String(update.id);
    element.dataset.role = update.role;
    if (update.role === "textbox") {
      element.type = "text";
      element.autocomplete = "off";
      element.spellcheck = false;
    } else if (update.role !== "label" && update.role !== "") {
      element.setAttribute("role", update.role);
    }
    if (update.parent === 0) {
      // A window can take the focus when nothing in it has it.
      element.dataset.window = "true";
      element.tabIndex = -1;
    }
    elements.set(update.id, element);
    return element;
  }

  function attribute(element, name, value) {
    if (value === "" || value === false || value === null) {
      element.removeAttribute(name);
    } else {
      element.setAttribute(name, value === true ? "true" : value);
    }
  }

  function select(element, selection) {
    const [start, end, cursor] = selection;
    const backward = start !== end && cursor === start;
    try {
      element.setSelectionRange(start, end, backward ? "backward" : "forward");
    } catch (e) {
      // Not a text field after all.
    }
  }

  function fill(element, update) {
    const role = element.dataset.role;
    if ("name" in update) {
      if (role === "label") {
        element.textContent = update.name;
      } else {
        attribute(element, "aria-label", update.name);
      }
    }
    if ("description" in update) {
      attribute(element, "aria-description", update.description);
    }
    if ("value" in update && role === "textbox" && element.value !== update.value) {
      element.value = update.value;
    }
    if ("selection" in update && role === "textbox") {
      element.dataset.selection = JSON.stringify(update.selection);
      select(element, update.selection);
    }
    if ("shortcut" in update) {
      attribute(element, "aria-keyshortcuts", update.shortcut);
    }
    if ("focusable" in update && !element.dataset.window) {
      if (update.focusable) {
        element.tabIndex = -1;
      } else {
        element.removeAttribute("tabindex");
      }
    }
    if ("disabled" in update) {
      attribute(element, "aria-disabled", update.disabled);
    }
    if ("editable" in update && role === "textbox") {
      element.readOnly = !update.editable;
    }
    if ("modal" in update && (role === "dialog" || role === "alertdialog")) {
      attribute(element, "aria-modal", update.modal);
    }
    if ("hidden" in update) {
      element.hidden = update.hidden;
    }
    if ("describedBy" in update) {
      attribute(element, "aria-describedby",
                update.describedBy.map(function (id) { return prefix + id; }).join(" "));
    }
  }

  function place(element, update) {
    const parent = update.parent === 0 ? tree : elements.get(update.parent);
    if (!parent) {
      return;
    }
    const after = update.after === 0 ? null : elements.get(update.after);
    const next = after ? after.nextSibling : parent.firstChild;
    if (element.parentNode !== parent || element.previousSibling !== (after || null)) {
      parent.insertBefore(element, next);
    }
  }

  function remove(id) {
    const element = elements.get(id);
    if (!element) {
      return;
    }
    elements.delete(id);
    element.querySelectorAll("[data-node]").forEach(function (inner) {
      elements.delete(Number(inner.dataset.node));
    });
    const hadFocus = element.contains(document.activeElement);
    element.remove();
    if (hadFocus) {
      focus(0);
    }
  }

  // The focus goes to the element, or with none to the canvas, so that the
  // keys still reach the program.
  function focus(id) {
    const element = elements.get(id) || canvas;
    if (document.activeElement === element) {
      return;
    }
    focusing = true;
    try {
      element.focus({preventScroll: true});
      if (element.dataset && element.dataset.selection) {
        select(element, JSON.parse(element.dataset.selection));
      }
    } finally {
      focusing = false;
    }
  }

  // A new element for each announcement: a live region speaks what is
  // added to it, also the same words as last time.
  function announce(text) {
    const words = document.createElement("p");
    words.textContent = text;
    live.replaceChildren(words);
  }

  function applyOne(update) {
    switch (update.op) {
      case "add": {
        const element = make(update);
        fill(element, update);
        place(element, update);
        break;
      }
      case "move": {
        const element = elements.get(update.id);
        if (element) {
          place(element, update);
        }
        break;
      }
      case "set": {
        const element = elements.get(update.id);
        if (element) {
          fill(element, update);
        }
        break;
      }
      case "remove":
        remove(update.id);
        break;
      case "focus":
        current = update.id;
        focus(update.id);
        break;
      case "announce":
        announce(update.text);
        break;
      default:
        break;
    }
  }

  function nodeOf(target) {
    const element = target instanceof Element ? target.closest("[data-node]") : null;
    return element && tree.contains(element) ? Number(element.dataset.node) : 0;
  }

  function tell(action) {
    if (send) {
      send(JSON.stringify(action));
    }
  }

  // Builds the elements' place inside `canvas`; `sender` takes each of the
  // page's actions as JSON for the program's bridge.
  function connect(screen, sender) {
    canvas = screen;
    send = sender;
    const root = document.createElement("div");
    root.id = prefix + "root";
    // The canvas is editable (the program reads the clipboard's events
    // there); the elements in it are not text to edit.
    root.contentEditable = "false";
    tree = document.createElement("div");
    live = document.createElement("div");
    live.setAttribute("role", "status");
    live.setAttribute("aria-live", "polite");
    live.setAttribute("aria-atomic", "true");
    root.append(tree, live);
    canvas.append(root);

    // A click on the canvas focuses it, also where the program's focus
    // stays (a label): the page's focus goes back to the program's.
    canvas.addEventListener("focus", function (event) {
      if (event.target === canvas && elements.has(current)) {
        focus(current);
      }
    });

    // A screen reader's click (its default action) presses the element.
    root.addEventListener("click", function (event) {
      const id = nodeOf(event.target);
      if (id !== 0) {
        event.preventDefault();
        tell({op: "activate", id: id});
      }
    });
    root.addEventListener("focusin", function (event) {
      const id = nodeOf(event.target);
      if (id !== 0 && !focusing) {
        tell({op: "focus", id: id});
      }
    });
    // What reaches a text box without a key the program takes (an input
    // method's, a dictation's, a braille display's text) edits the box.
    root.addEventListener("input", function (event) {
      const id = nodeOf(event.target);
      if (id !== 0 && event.target.dataset.role === "textbox") {
        tell({op: "value", id: id, value: event.target.value});
      }
    });
  }

  // Applies one batch of the bridge's updates, a JSON array.
  function apply(json) {
    if (!tree) {
      return;
    }
    JSON.parse(json).forEach(applyOne);
  }

  return {connect: connect, apply: apply};
})();
